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
class Collider2D;
struct Collision2D;

// The per-frame and contact callbacks a class overrides; the engine and the physics world call
// only those.
enum FrameCallback : unsigned {
    kFixedUpdateCallback = 1,
    kUpdateCallback = 2,
    kLateUpdateCallback = 4,
    kAllFrameCallbacks = 7,
    kTriggerEnterCallback = 8,
    kTriggerStayCallback = 16,
    kTriggerExitCallback = 32,
    kCollisionEnterCallback = 64,
    kCollisionStayCallback = 128,
    kCollisionExitCallback = 256,
    kAllCallbacks = 511,
};

namespace component_detail {
// Whether the nearest declaration of a callback is Component's own (the class does not override
// it). One that cannot be looked at from here (hidden by an overload, not public) counts as
// overridden.
template <class C>
std::is_same<C, Component> FromComponent(void (C::*)());
template <class C>
std::is_same<C, Component> FromComponent(void (C::*)(Collider2D*));
template <class C>
std::is_same<C, Component> FromComponent(void (C::*)(const Collision2D&));

#define VOVIV_CALLBACK_TRAIT(name)                                                             \
    template <class T>                                                                         \
    struct Overrides##name : std::true_type {};                                                \
    template <class T>                                                                         \
        requires requires { FromComponent(&T::name); }                                         \
    struct Overrides##name<T> : std::bool_constant<!decltype(FromComponent(&T::name))::value> {};
VOVIV_CALLBACK_TRAIT(FixedUpdate)
VOVIV_CALLBACK_TRAIT(Update)
VOVIV_CALLBACK_TRAIT(LateUpdate)
VOVIV_CALLBACK_TRAIT(OnTriggerEnter2D)
VOVIV_CALLBACK_TRAIT(OnTriggerStay2D)
VOVIV_CALLBACK_TRAIT(OnTriggerExit2D)
VOVIV_CALLBACK_TRAIT(OnCollisionEnter2D)
VOVIV_CALLBACK_TRAIT(OnCollisionStay2D)
VOVIV_CALLBACK_TRAIT(OnCollisionExit2D)
#undef VOVIV_CALLBACK_TRAIT
}  // namespace component_detail

template <class T>
unsigned FrameCallbacksOf(const T& self) {
    // A subclass that did not declare itself may override any of them.
    if (typeid(self) != typeid(T)) return kAllCallbacks;
    using namespace component_detail;
    unsigned m = 0;
    if constexpr (OverridesFixedUpdate<T>::value) m |= kFixedUpdateCallback;
    if constexpr (OverridesUpdate<T>::value) m |= kUpdateCallback;
    if constexpr (OverridesLateUpdate<T>::value) m |= kLateUpdateCallback;
    if constexpr (OverridesOnTriggerEnter2D<T>::value) m |= kTriggerEnterCallback;
    if constexpr (OverridesOnTriggerStay2D<T>::value) m |= kTriggerStayCallback;
    if constexpr (OverridesOnTriggerExit2D<T>::value) m |= kTriggerExitCallback;
    if constexpr (OverridesOnCollisionEnter2D<T>::value) m |= kCollisionEnterCallback;
    if constexpr (OverridesOnCollisionStay2D<T>::value) m |= kCollisionStayCallback;
    if constexpr (OverridesOnCollisionExit2D<T>::value) m |= kCollisionExitCallback;
    return m;
}

// T has its own ComponentType (a subclass that did not declare itself shares its base's).
template <class T>
concept TypedComponent = std::is_base_of_v<Component, T> && requires { typename T::ComponentSelf; } &&
                         std::is_same_v<std::remove_cv_t<T>, typename T::ComponentSelf>;
