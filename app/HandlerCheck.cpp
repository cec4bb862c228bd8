/*
 * Builds every listed scene and looks for handler names that no component would answer.
 * CheckSceneHandlers gives each scene its own SceneCheck, which walks the object tree and tests
 * names against the components' message tables without sending anything. Names sent upwards are
 * looked up through the ancestors, persistent calls on their target alone.
 */
#include "app/HandlerCheck.hpp"

#include <vector>

#include "gameplay/QAVSensor.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Content.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/PointerTrigger.hpp"
#include "platform/ui/Slider.hpp"
#include "screens/MenuSelector.hpp"
#include "screens/MenuSelectorMenu.hpp"

namespace {
bool Answers(const GameObject* go, const std::string& name) {
    for (auto& c : go->components())
        if (const MessageTable* t = c->Messages(); t && t->Find(name)) return true;
    return false;
}

// Starts at the object itself and climbs to the root; one component that answers anywhere on the
// way is enough.
bool AnswersUpwards(const GameObject* go, const std::string& name) {
    for (const Transform* t = &go->transform(); t; t = t->parent())
        if (Answers(t->gameObject(), name)) return true;
    return false;
}

// Checks one scene and keeps its first unhandled name; an empty error() means that none was found.
class SceneCheck {
public:
    explicit SceneCheck(std::string file) : file_(std::move(file)) {}

    // Depth first, an object's own components before its children, which decides which problem
    // counts as the first.
    void Visit(GameObject* go) {
        for (auto& c : go->components()) Check(go, c.get());
        for (int i = 0; i < go->transform().childCount(); ++i) Visit(go->transform().GetChild(i)->gameObject());
    }
    const std::string& error() const { return error_; }

private:
    // Separate tests, not a chain, and dynamic_cast also matches derived classes. A new component
    // type that binds handler names needs its own line here, or its names go unchecked.
    void Check(GameObject* go, Component* c) {
        if (auto* m = dynamic_cast<MenuSelectorMenu*>(c)) Upwards(go, "functionHandlerName", m->functionHandlerName);
        if (auto* m = dynamic_cast<MenuSelector*>(c)) Upwards(go, "onChangeHandlerName", m->onChangeHandlerName);
        if (auto* s = dynamic_cast<QAVSensor*>(c)) {
            Upwards(go, "handlerFunctionName", s->handlerFunctionName);
            Upwards(go, "handlerOutFunctionName", s->handlerOutFunctionName);
        }
        if (auto* b = dynamic_cast<Button*>(c)) Calls(go, "onClick", b->onClick.persistent);
        if (auto* p = dynamic_cast<PointerTrigger*>(c)) {
            Calls(go, "onPointerDown", p->onPointerDown.persistent);
            Calls(go, "onPointerUp", p->onPointerUp.persistent);
        }
        if (auto* s = dynamic_cast<Slider*>(c)) Calls(go, "onValueChanged", s->onValueChanged.persistent);
    }
    // An empty name sends nothing (a sensor's default goes to any receiver).
    void Upwards(GameObject* go, const char* field, const std::string& name) {
        if (name.empty() || AnswersUpwards(go, name)) return;
        Fail(go, field, name, "on the object or above it");
    }
    void Calls(GameObject* go, const char* field, const std::vector<PersistentCall>& calls) {
        for (const PersistentCall& call : calls) {
            const GameObject* target = call.target.get();
            // A call with no target or no method name is skipped and not reported as a problem.
            if (!target || call.method.empty() || Answers(target, call.method)) continue;
            Fail(go, field, call.method, "on " + target->Path());
        }
    }
    void Fail(GameObject* go, const char* field, const std::string& name, const std::string& where) {
        // The walk does not stop at a problem, so later ones must not overwrite the first.
        if (!error_.empty()) return;
        error_ = file_ + ": " + go->Path() + ": " + field + " \"" + name + "\": no component " + where +
                 " handles it";
    }
    std::string file_;
    std::string error_;
};
}  // namespace

// An empty scene list passes here; CheckAll has already refused it.
bool CheckSceneHandlers(std::string& error) {
    // Each scene is built once, for both checks: the start pays for every scene of the game.
    for (const std::string& scene : Content::SceneList(&error)) {
        const std::string file = Content::PathOf("scenes/" + scene + ".json");
        SceneCheck check(file);
        // The visit happens inside the callback, while Inspect provides the objects. SceneCheck
        // keeps only text, so its error can be read afterwards. A false from Inspect has its
        // reason in `error` already, while an unhandled name is copied over below.
        if (!SceneManager::Inspect(scene, [&](const std::vector<GameObject*>& roots) {
                for (GameObject* r : roots) check.Visit(r);
            }, &error))
            return false;
        if (!check.error().empty()) return error = check.error(), false;
    }
    return true;
}
