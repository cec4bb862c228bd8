#pragma once
// Platform-internal: what the scene builder and the engine do to objects directly.
#include <memory>
#include <vector>

#include "platform/core/Object.hpp"

class Component;
class GameObject;

// How components leave the frame: switched off, destroyed, or freed without hooks.
enum class Teardown { Disable, Destroy, Silent };

struct EngineAccess {
    static void Awaken(Component* c);
    static void Enable(Component* c);
    static void Disable(Component* c);
    // The one teardown of components: each leaves the live lists (with its disable hook unless
    // silent) and its routines and delayed calls end; destroying, the destruction hooks of
    // those that had their creation step follow, after every disable.
    static void TearDown(const std::vector<Ref<Component>>& comps, Teardown how);
    static void Activate(GameObject* go);
    static void Deactivate(GameObject* go);
    // Building off-scene trees: no callbacks run until the tree is adopted.
    static Component* Attach(GameObject* go, std::unique_ptr<Component> c);
    static GameObject* AddChild(GameObject* parent, std::unique_ptr<GameObject> child);
    // A tree built ahead of its adoption takes the engine's next sequence numbers, in the order
    // a build gives them, so it runs in the order a tree built at this moment would.
    static void Renumber(GameObject* root);
    // Attaches a built tree under `parent` (or as a root) and activates it as authored.
    static GameObject* Adopt(std::unique_ptr<GameObject> tree, GameObject* parent);
    // A loaded scene: every object is in place and active as authored before the first
    // creation step runs, so finds in a creation step see the whole scene.
    static void AdoptScene(std::vector<std::unique_ptr<GameObject>> roots);
};
