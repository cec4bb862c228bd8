#pragma once
#include <vector>

#include "platform/core/GameObject.hpp"

// Helpers shared by the footprint kinds.
namespace footprint {
// Switches one entry, picked at random, on and every other entry off; returns it (none when the
// list has no live entry).
GameObject* PickVariant(const std::vector<Ref<GameObject>>& objects);
// Sets the alpha of every faded component of the object and its children at once.
void SetAlpha(GameObject* go, float alpha);
}  // namespace footprint
