#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"

// Scenery the player leaves behind: switched off for good once he is far enough away.
class HideOnFarFromPlayerBehaviour : public Component {
    VOVIV_COMPONENT(HideOnFarFromPlayerBehaviour, Component)
public:
    float distanceX = 9.6f;
    float distanceY = 5.4f;
    float margin = 4;

    void Fields(Archive& a) override { a("distanceX", distanceX)("distanceY", distanceY)("margin", margin); }
    void Update() override;
};
