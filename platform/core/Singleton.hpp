#pragma once
#include <string>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"

// A component of which one instance lives for the whole run: the first instance survives
// scene loads, a later duplicate destroys its own object. Instance() finds one (a subclass
// instance counts) or creates one on a new object.
template <class T>
class PersistentSingleton : public Component {
public:
    static T* Instance() {
        if (!instance_) {
            if (T* found = FindObjectOfType<T>()) {
                // Found before its own creation step claimed it: keep it now, as that step would.
                instance_ = found;
                DontDestroyOnLoad(found->gameObject());
            } else {
                GameObject* go = GameObject::Create(T::kClassName);
                go->AddComponent<T>();  // its Awake claims the instance
                if (!instance_) instance_ = go->GetComponent<T>();
            }
        }
        return instance_.get();
    }
    static bool HasInstance() { return static_cast<bool>(instance_); }
    static T* InstanceIfAny() { return instance_.get(); }

protected:
    // Subclasses that override Awake call this first and return when it answers false.
    bool ClaimInstance() {
        if (!instance_) {
            instance_ = static_cast<T*>(this);
            DontDestroyOnLoad(gameObject());
            return true;
        }
        if (instance_.get() != static_cast<T*>(this)) {
            Destroy(gameObject());
            return false;
        }
        return true;
    }
    void Awake() override { ClaimInstance(); }

private:
    static inline Ref<T> instance_;
};

// The first component of type T anywhere (inactive objects included), or a new one added to
// the carrier object of that name, which is created when missing.
template <class T>
T* FindOrCreateOnCarrier(const std::string& carrierName) {
    if (T* found = FindObjectOfType<T>(true)) return found;
    GameObject* carrier = nullptr;
    Engine::Get().ForEachObject([&](GameObject* g) {
        if (!carrier && g->name == carrierName && !g->isDestroyPending()) carrier = g;
    });
    if (!carrier) carrier = GameObject::Create(carrierName);
    return carrier->AddComponent<T>();
}
