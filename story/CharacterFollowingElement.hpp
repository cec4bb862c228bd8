#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

class VovivCharacter;

// Keeps its offset to the player on x (and on y when asked), every physics step.
class CharacterFollowingElement : public Component {
    VOVIV_COMPONENT(CharacterFollowingElement, Component)
public:
    Ref<VovivCharacter> player;
    Vector2 deltaPosition;
    bool x = true;
    bool y = false;

    // Records the present offset to the player.
    void Reset();

    void Start() override;
    void FixedUpdate() override;
    void Fields(Archive& a) override;
};
