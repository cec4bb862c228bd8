#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Messages.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"

class Archive;
class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

// A piece of behaviour attached to a GameObject. Every callback is optional; the engine calls
// them on the main thread in the order of one frame (see Engine.hpp).
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return go_; }
    Transform& transform() const;
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool isDestroyPending() const { return destroyPending_; }

    using ComponentSelf = Component;
    static constexpr ComponentType kType{"Component", nullptr};
    virtual const ComponentType& TypeOf() const { return kType; }
    virtual unsigned FrameCallbacks() const { return kAllCallbacks; }
    virtual const char* ClassName() const { return "Component"; }
    virtual const MessageTable* Messages() const { return nullptr; }
    // The authored fields, listed once: read from scene files, printed for debugging.
    virtual void Fields(Archive&) {}
    // Lower runs earlier, within each callback kind.
    virtual int ExecutionOrder() const { return 0; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerStay2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Step routines. A routine runs at once up to its first wait, before Start returns.
    Coroutine StartCoroutine(Routine routine);
    Coroutine StartCoroutine(std::string name, Routine routine);
    Coroutine StartCoroutine(std::string_view name, const MessageArg& arg = {});  // from the message table
    void StopCoroutine(const Coroutine& c);
    void StopCoroutine(std::string_view name);  // every routine started by that name
    void StopAllCoroutines();
    size_t RunningCoroutines(std::string_view name) const;

    // Delayed calls of this component's handlers, on scaled time.
    void Invoke(std::string_view name, float delay);
    void InvokeRepeating(std::string_view name, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // Calls this component's handler; false when it has none.
    bool Call(std::string_view name, const MessageArg& arg = {});
    void SendMessage(std::string_view name, const MessageArg& arg = {}, bool requireReceiver = false) const;
    void SendMessageUpwards(std::string_view name, const MessageArg& arg = {}, bool requireReceiver = false) const;
    void BroadcastMessage(std::string_view name, const MessageArg& arg = {}, bool requireReceiver = false) const;

    // "Object/Child (ClassName)", for log lines.
    std::string Describe() const override;

private:
    friend class GameObject;
    friend class Engine;
    friend struct EngineAccess;
    friend std::shared_ptr<RoutineState> Routines::Start(Component*, Routine, std::string);
    GameObject* go_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool listed_ = false;          // in the engine's per-frame lists
    bool slotPending_ = false;     // listed among those that became live since the last merge
    size_t slot_ = 0;              // where in that list
    bool destroyPending_ = false;
    int order_ = 0;
    uint64_t seq_ = 0;
    int64_t enableFrame_ = 0;      // frame in which it last became active and enabled
    std::vector<std::weak_ptr<RoutineState>> routines_;
};

using Behaviour = Component;

// `c` as a T, or nullptr: by type id for declared component classes, by the C++ runtime for
// interfaces and undeclared subclasses.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (TypedComponent<T>)
        return c->TypeOf().IsA(T::kType) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}
