#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Singleton.hpp"

// Base of a component of which the game wants one: the first one loaded (inactive objects
// included), or a new one on the carrier object, which is created when missing. Never empty.
// A destroyed instance is looked up again. It keeps nothing across scene loads by itself.
template <class T>
class SingletonComponent : public Component {
public:
    static constexpr const char* kCarrierName = "SingletonCarrier";

    static T* _instance() {
        if (!instance) instance = FindOrCreateOnCarrier<T>(kCarrierName);
        return instance.get();
    }
    static T* Instance() { return _instance(); }

private:
    static inline Ref<T> instance;
};
