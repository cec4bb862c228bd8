/*
 * Keeps a list of alpha accessors and walks object trees depth-first, collecting the components
 * that one of them matches.
 */
#include "platform/tween/AlphaTargets.hpp"

namespace AlphaTargets {
namespace {
std::vector<Accessor>& List() {
    // Built on first call, so registrations from static initialisers work in any order.
    static std::vector<Accessor> list;
    return list;
}

void CollectInto(GameObject* go, bool children, std::vector<Component*>& out) {
    for (auto& c : go->components())
        if (!c->isDestroyPending() && Find(c.get())) out.push_back(c.get());
    if (!children) return;
    Transform& t = go->transform();
    for (int i = 0; i < t.childCount(); ++i) CollectInto(t.GetChild(i)->gameObject(), true, out);
}
}  // namespace

void Add(Accessor accessor) { List().push_back(std::move(accessor)); }

const Accessor* Find(Component* c) {
    if (!c) return nullptr;
    // The first match wins: a base class registered earlier also answers for its subclasses.
    for (const Accessor& a : List())
        if (a.matches(c)) return &a;
    return nullptr;
}

std::vector<Component*> Collect(GameObject* go, bool includeChildren) {
    std::vector<Component*> out;
    if (go) CollectInto(go, includeChildren, out);
    return out;
}
}  // namespace AlphaTargets
