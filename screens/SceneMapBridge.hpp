#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

// A plank between two nodes, 5 units long at scale 1, stretched to the gap each step.
class SceneMapBridge : public Component {
    VOVIV_COMPONENT(SceneMapBridge, Component)
public:
    static constexpr float kLength = 5;
    Ref<GameObject> bridge;
    Ref<GameObject> colliderBox;
    Ref<GameObject> colliderCircleEnd;
    bool isEnabled = true;

    void SetEnabled(bool value);
    void SetDistance(float distance);
    void Fields(Archive& a) override;
};
