#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

// The bubble over the player in narrative runs.
class CharacterBubbleNarrative : public Component {
    VOVIV_COMPONENT(CharacterBubbleNarrative, Component)
public:
    Ref<GameObject> game;  // the visible part

    void setGameSet(bool ison);
    void Fields(Archive& a) override;
};
