#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"

class BoxCollider2D;
class CharacterBehaviour;
class LevelLimitsBox;

// Keeps the character on this object inside a level-limits box, side by side.
class PlayerBoundsClamp : public Component {
    VOVIV_COMPONENT(PlayerBoundsClamp, Component)
public:
    enum class BoundsBehavior { Nothing = 0, Constrain = 1, Kill = 2 };

    BoundsBehavior Above = BoundsBehavior::Constrain;
    BoundsBehavior Below = BoundsBehavior::Kill;
    BoundsBehavior Left = BoundsBehavior::Constrain;
    BoundsBehavior Right = BoundsBehavior::Constrain;

    void Fields(Archive& a) override { a("Above", Above)("Below", Below)("Left", Left)("Right", Right); }

    // Player and own box from this object, bounds from the object tagged "LevelBounds".
    void Start() override;
    // The clamp, unless the character is dead.
    void Update() override;
    // Holds the character's box inside the bounds on every side that is not Nothing.
    void Clamp();
    // Asked when a Kill side was crossed; the game decides what a kill means.
    virtual void KillPlayer() {}

protected:
    Ref<BoxCollider2D> _bounds;
    Ref<CharacterBehaviour> _player;
    Ref<BoxCollider2D> _playerCollider;
};
