#pragma once
#include <type_traits>
#include <typeinfo>

// A component class's identity and its base, one per class that declares itself with
// VOVIV_COMPONENT: finding a component of a class walks this chain instead of asking the
// C++ runtime, which compares type names.
struct ComponentType {
    const char* name;
    const ComponentType* base;
    constexpr bool IsA(const ComponentType& other) const {
        for (const ComponentType* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
};

class Component;

// The per-frame callbacks a class overrides; the engine calls only those.
enum FrameCallback : unsigned {
    kFixedUpdateCallback = 1,
    kUpdateCallback = 2,
    kLateUpdateCallback = 4,
    kAllFrameCallbacks = 7,
};

namespace component_detail {
// Whether the nearest declaration of a callback is Component's own (the class does not override it).
template <class C>
std::is_same<C, Component> FromComponent(void (C::*)());
}  // namespace component_detail

#define VOVIV_OVERRIDES(T, name) \
    (!requires { decltype(component_detail::FromComponent(&T::name))::value; } || \
     !decltype(component_detail::FromComponent(&T::name))::value)

template <class T>
unsigned FrameCallbacksOf(const T& self) {
    // A subclass that did not declare itself may override any of them; a callback that cannot
    // be looked at from here (hidden or not public) counts as overridden.
    if (typeid(self) != typeid(T)) return kAllFrameCallbacks;
    unsigned m = 0;
    if constexpr (VOVIV_OVERRIDES(T, FixedUpdate)) m |= kFixedUpdateCallback;
    if constexpr (VOVIV_OVERRIDES(T, Update)) m |= kUpdateCallback;
    if constexpr (VOVIV_OVERRIDES(T, LateUpdate)) m |= kLateUpdateCallback;
    return m;
}
#undef VOVIV_OVERRIDES

// T has its own ComponentType (a subclass that did not declare itself shares its base's).
template <class T>
concept TypedComponent = std::is_base_of_v<Component, T> && requires { typename T::ComponentSelf; } &&
                         std::is_same_v<std::remove_cv_t<T>, typename T::ComponentSelf>;
