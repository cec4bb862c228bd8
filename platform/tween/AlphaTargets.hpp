#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

// Components whose colour alpha the fades reach (sprites, materials, texts, images). Each
// module registers its own once, e.g. from a static initialiser:
//   AlphaTargets::Register<SpriteRenderer>([](SpriteRenderer& r) { return r.color.a; },
//                                          [](SpriteRenderer& r, float a) { r.color.a = a; });
namespace AlphaTargets {
struct Accessor {
    std::function<bool(Component*)> matches;
    std::function<float(Component&)> get;
    std::function<void(Component&, float)> set;
};

void Add(Accessor accessor);

template <class T>
bool Register(float (*get)(T&), void (*set)(T&, float)) {
    Add({[](Component* c) { return dynamic_cast<T*>(c) != nullptr; },
         [get](Component& c) { return get(static_cast<T&>(c)); },
         [set](Component& c, float a) { set(static_cast<T&>(c), a); }});
    return true;
}

// The accessor for this component; nullptr when its class has none.
const Accessor* Find(Component* c);

// Every component with an alpha on `go`, and on its descendants when `includeChildren`
// (inactive ones included, so a fade reaches objects switched on later in it).
std::vector<Component*> Collect(GameObject* go, bool includeChildren);
}  // namespace AlphaTargets
