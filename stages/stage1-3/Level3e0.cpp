#include "stages/stage1-3/Level3e0.hpp"

#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVFinishLevel.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(Level3e0);

void Level3e0::Start() {
    Level::Start();
    // the interlude starts even before the first spawn
    Reset();
}

void Level3e0::Reset() {
    Level::Reset();
    // one interlude at a time: its seconds count from the last reset
    StopAllCoroutines();
    if (!levelManager || levelManager->currentCheckPointIndex() <= 0) StartCoroutine(StartAnimationCo());
}

Routine Level3e0::StartAnimationCo() {
    if (camera) camera->StartCinematicMode(1);
    if (player) {
        player->Hide();
        player->DoExhaustedAnimation();
    }
    co_await WaitForSeconds{kInterludeSeconds};
    if (levelEnd) levelEnd->GoToNextLevel();
}
