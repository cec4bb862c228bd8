/*
 * Pausing works through the global time scale, and freezing works by zeroing the player's inputs
 * and clearing CanMove.
 */
#include "platform/kit/GameManagerBase.hpp"

#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/kit/CharacterBehaviour.hpp"

REGISTER_COMPONENT(GameManagerBase);

void GameManagerBase::Reset() {
    Points = 0;
    Paused = false;
    CanMove = false;
}

void GameManagerBase::SetTimeScale(float newTimeScale) { Time::SetTimeScale(newTimeScale); }

void GameManagerBase::ResetTimeScale() { Time::SetTimeScale(1.f); }

void GameManagerBase::Pause() {
    // Resuming goes through UnPause, which sets the scale to 1, not to whatever it was before the
    // pause.
    if (Paused) {
        UnPause();
        return;
    }
    SetTimeScale(0.f);
    Paused = true;
}

void GameManagerBase::UnPause() {
    ResetTimeScale();
    Paused = false;
}

void GameManagerBase::FreezeCharacter() {
    if (CharacterBehaviour* p = Player.get()) {
        p->SetHorizontalMove(0);
        p->SetVerticalMove(0);
    }
    CanMove = false;
}
