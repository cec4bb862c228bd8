/*
 * Ties scene objects, their components and the object tree together. Each object holds its
 * children and components through unique_ptr and points back to its parent with a raw pointer, so
 * the pointers that the lookups hand out own nothing. The lookups walk those two lists or the
 * parent chain, skip components marked for destruction and, in the subtree and parent variants,
 * also consult the active state. The Component templates at the end forward to the object that
 * holds the component.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Transform.hpp"

// A scene object: name, tag, layer, active flag, a transform in the object tree and its
// components. Objects are owned by their parent (roots by the engine) and are destroyed at
// the end of the frame in which Destroy is called.
class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // Creates an active root object in the current scene.
    static GameObject* Create(std::string name = "GameObject");

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool isDestroyPending() const { return destroyPending_; }
    bool keptAcrossLoads() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move, because c is empty once Attach has the component. The caller must
        // not delete the result.
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponentByName(std::string_view className);  // nullptr for an unknown class

    // The first match in components_ order wins. The object's active state plays no part here,
    // unlike in the tree lookups below.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object before its children: with children B and C, everything under B is
    // searched before C. Without includeInactive, an inactive object ends the search of its whole
    // branch.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Starts at this object itself. An inactive object is passed over without ending the walk, so
    // a lookup from an inactive child can still be answered by its active parent.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (g->activeInHierarchy())
                if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    // Includes components marked for destruction, which the lookups above leave out.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Messages by method name. A missing receiver is silent unless required.
    void SendMessage(std::string_view name, const MessageArg& arg = {}, bool requireReceiver = false);
    void SendMessageUpwards(std::string_view name, const MessageArg& arg = {}, bool requireReceiver = false);
    void BroadcastMessage(std::string_view name, const MessageArg& arg = {}, bool requireReceiver = false);

    // "Root/Child/Name"
    std::string Path() const;
    std::string Describe() const override { return Path(); }

    // Finds over the whole scene (kept-across-loads objects included).
    static GameObject* Find(std::string_view nameOrPath);  // active objects only
    static GameObject* FindWithTag(std::string_view tag);  // active objects only
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Transform;
    friend class Component;
    friend class Engine;
    friend struct EngineAccess;
    void Attach(std::unique_ptr<Component> c);
    int DeliverMessage(std::string_view name, const MessageArg& arg);
    // Appends to one vector through the whole recursion, so no list is built and merged per level.
    // Results come in the same order in which GetComponentInChildren searches.
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }

    // Receives the address of an object still under construction: the members declared below have
    // no values yet when Transform's constructor runs.
    Transform transform_{this};
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    // Declared after children_, so implicit member destruction takes an object's components before
    // its child objects.
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeCached_ = false;  // activeInHierarchy as last propagated
    bool destroyPending_ = false;
    bool keepAcrossLoads_ = false;
    bool inScene_ = false;       // attached to the engine's tree
};

// Defined here because the bodies need the complete GameObject. go_ is used unchecked, so the
// component must already belong to an object.
template <class T>
T* Component::GetComponent() const {
    return go_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return go_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return go_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return go_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return go_->GetComponentsInChildren<T>(includeInactive);
}
