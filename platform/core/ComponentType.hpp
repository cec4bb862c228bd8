#pragma once
#include <type_traits>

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

// T has its own ComponentType (a subclass that did not declare itself shares its base's).
template <class T>
concept TypedComponent = std::is_base_of_v<Component, T> && requires { typename T::ComponentSelf; } &&
                         std::is_same_v<std::remove_cv_t<T>, typename T::ComponentSelf>;
