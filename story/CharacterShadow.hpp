#pragma once
#include "platform/core/Component.hpp"

class VovivCharacter;

// The boy's shadow on the ground: shrinks while he is above his standing height.
class CharacterShadow : public Component {
    VOVIV_COMPONENT(CharacterShadow, Component)
public:
    Ref<VovivCharacter> player;
    float deltaY = 0;  // the boy's height above the shadow when standing

    void Update() override;
    void Fields(Archive& a) override;

private:
    bool looked_ = false;
};
