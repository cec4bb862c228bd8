#pragma once
#include "platform/kit/PlayerBoundsClamp.hpp"

// Keeps the player inside the level manager's current bounds box. A kill side only holds him
// inside: the level manager's argument-less kill does nothing.
class QAVPlayerBounds : public PlayerBoundsClamp {
    VOVIV_COMPONENT(QAVPlayerBounds, PlayerBoundsClamp)
public:
    void Start() override;
    void KillPlayer() override;
    void ChangeLevelBounds(LevelLimitsBox* newLevelBound);
};
