#pragma once
#include "platform/core/Component.hpp"

class Animator;
class CharacterBehaviour;

// A mole that peeks out as the player comes near, ducks when he is close, and faces him.
class Mole : public Component {
    VOVIV_COMPONENT(Mole, Component)
public:
    static constexpr float kDuckBelow = 6;  // closer than this it ducks
    static constexpr float kPeekFrom = 7;   // between these two it peeks out
    static constexpr float kPeekTo = 8;

    Ref<Animator> animator;  // on the same object, taken on creation
    Ref<CharacterBehaviour> player;  // taken on first start
    bool isIn = false;
    float initScale = 1;  // its local x scale on creation

    void Awake() override;
    void Start() override;
    void Update() override;
};
