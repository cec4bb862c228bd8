#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"

// Turns a face box's eye toward the player while he is near.
class FaceboxEye : public Component {
    VOVIV_COMPONENT(FaceboxEye, Component)
public:
    Ref<GameObject> eyeballContainer;  // turned to look at the player
    Ref<GameObject> eyeball;           // moves with its container
    float maxDistance = 22;
    Vector2 position;  // the player's, this frame

    void Fields(Archive& a) override;
    void Update() override;

    // Degrees from +x to `target` seen from `pos`; negative when the target is lower.
    static float AngleTo(Vector2 pos, Vector2 target);
};
