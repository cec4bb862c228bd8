/*
 * Picks and resets the visible parts of pooled footprints.
 */
#include "gameplay/FootprintUtil.hpp"

#include "platform/core/Random.hpp"
#include "platform/tween/AlphaTargets.hpp"

namespace footprint {
GameObject* PickVariant(const std::vector<Ref<GameObject>>& objects) {
    if (objects.empty()) return nullptr;
    // The upper bound is exclusive, so the pick is a valid index.
    int pick = Random::Range(0, static_cast<int>(objects.size()));
    // Entries left on by an earlier use are switched off here too.
    for (int i = 0; i < static_cast<int>(objects.size()); ++i)
        if (objects[i]) objects[i]->SetActive(i == pick);
    return objects[pick].get();
}

void SetAlpha(GameObject* go, float alpha) {
    if (!go) return;
    for (Component* c : AlphaTargets::Collect(go, true))
        if (const AlphaTargets::Accessor* acc = AlphaTargets::Find(c)) acc->set(*c, alpha);
}
}  // namespace footprint
