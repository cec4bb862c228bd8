/*
 * Reads timetable patterns into lane numbers and flips the hazards' animators between whole and
 * dissolved.
 */
#include "stages/stage4/PatternRows.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/Animator.hpp"

REGISTER_COMPONENT(TearDrop);
REGISTER_COMPONENT(Wire);

std::vector<int> VectorFloatString::Lanes() const {
    std::vector<int> lanes;
    // Characters past the fifth are ignored and a short string leaves its last lanes empty, so "x
    // x" gives 0 and 3.
    for (int i = 0; i < kLanes && i < static_cast<int>(y.size()); ++i)
        if (y[i] != ' ') lanes.push_back(i);
    return lanes;
}

void TearDrop::Init(Vector2 speed_) {
    speed = speed_;
    position = Vector2(transform().localPosition);
    if (animator) animator->SetBool("isDissolved", false);
}

void TearDrop::Dissolve() {
    if (animator) animator->SetBool("isDissolved", true);
}

void Wire::Init(Vector2 speed_) {
    speed = speed_;
    position = Vector2(transform().localPosition);
    // Clears the flag an earlier Dissolve set, so a reused wire shows whole.
    for (auto& a : animators)
        if (a) a->SetBool("isDissolved", false);
}

void Wire::Dissolve() {
    for (auto& a : animators)
        if (a) a->SetBool("isDissolved", true);
}
