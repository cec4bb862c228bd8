/*
 * Stores a renderer's transform once and its bounds at each Refresh.
 */
#include "hazards/AutoAlignObject.hpp"

#include "platform/core/Transform.hpp"

void AutoAlignObject::Init() { transform = renderer ? &renderer->transform() : nullptr; }

void AutoAlignObject::Refresh() {
    // Without a renderer the earlier bounds stay.
    if (renderer) bounds = renderer->bounds();
}
