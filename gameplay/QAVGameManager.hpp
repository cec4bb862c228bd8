#pragma once
#include "platform/core/Archive.hpp"
#include "platform/kit/GameManagerBase.hpp"

class VovivCharacter;

// The run-long game manager: pauses and resumes the game (the pause screen or the journal),
// changes the time scale, and freezes and releases the player character.
class QAVGameManager : public GameManagerBase {
    VOVIV_COMPONENT(QAVGameManager, GameManagerBase)
public:
    enum class PauseType { Pause = 0, Data = 1 };

    bool canBePaused = true;
    bool canViewData = true;
    bool isStaticFloating = false;
    PauseType pauseType = PauseType::Pause;

    void Fields(Archive& a) override { a("canBePaused", canBePaused)("canViewData", canViewData); }

    // The one game manager; created on first use.
    static QAVGameManager* InstanceQAV();
    // The current player as the game's character; nullptr without one.
    VovivCharacter* PlayerQAV() const;

    void Awake() override;
    void AddPoints(int) override {}  // points play no part in this game
    void SetPoints(int) override {}
    // Only the time scale: the physics step and the largest frame step stay.
    void SetTimeScale(float newTimeScale) override;
    void ResetTimeScale() override;
    void Pause() override { Pause(PauseType::Pause); }
    // Opens the pause screen or the journal; the same kind again resumes, the other kind
    // switches screens and stays paused.
    void Pause(PauseType type);
    void UnPause() override;
    void FreezeCharacter() override;
    void FreezeCharacter(bool staticFloating);
    void UnFreezeCharacter();

private:
    static inline Ref<QAVGameManager> _instanceQAV;
};
