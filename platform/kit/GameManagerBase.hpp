#pragma once
#include "platform/core/Singleton.hpp"

class CharacterBehaviour;

// The run-long game manager: score points, the paused flag, the current player and whether
// the player may move. One instance for the whole run; Instance() finds or creates it.
class GameManagerBase : public PersistentSingleton<GameManagerBase> {
    VOVIV_COMPONENT(GameManagerBase, Component)
public:
    int Points = 0;
    bool Paused = false;
    Ref<CharacterBehaviour> Player;
    bool CanMove = true;

    // Points 0, not paused, the player may not move.
    virtual void Reset();
    virtual void AddPoints(int pointsToAdd) { Points += pointsToAdd; }
    virtual void SetPoints(int points) { Points = points; }
    virtual void SetTimeScale(float newTimeScale);
    virtual void ResetTimeScale();
    // Toggles: pauses a running game (time scale 0), resumes a paused one.
    virtual void Pause();
    virtual void UnPause();
    // The player's move inputs drop to 0 and no movement is taken until UnFreezeCharacter.
    virtual void FreezeCharacter();
    void UnFreezeCharacter() { CanMove = true; }
};
