/*
 * Tints a bridge for its open or locked state and fits its parts to a length that SceneMap
 * measures.
 */
#include "screens/SceneMapBridge.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/SpriteRenderer.hpp"

REGISTER_COMPONENT(SceneMapBridge);

void SceneMapBridge::SetEnabled(bool value) {
    isEnabled = value;
    if (SpriteRenderer* sr = GetComponentInChildren<SpriteRenderer>(true))
        sr->color = value ? Color::white() : Color(0.15f, 0.15f, 0.15f, 1);
}

void SceneMapBridge::SetDistance(float d) {
    // The scale is relative to kLength, so a gap of 7.5 gives 1.5. The end circle is moved to x =
    // 7.5 instead of scaled, which would stretch it.
    if (bridge) bridge->transform().localScale = Vector3(d / kLength, 1, 1);
    if (colliderBox) colliderBox->transform().localScale = Vector3(d / kLength, 1, 1);
    if (colliderCircleEnd) {
        Transform& t = colliderCircleEnd->transform();
        t.localPosition = Vector3(d, t.localPosition.y, 0);
    }
}

void SceneMapBridge::Fields(Archive& a) {
    a("bridge", bridge)("colliderBox", colliderBox)("colliderCircleEnd", colliderCircleEnd)("isEnabled", isEnabled);
}
