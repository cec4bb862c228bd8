/*
 * Turns the level into a cinematic walk when one sensor is touched: the interface and camera
 * change mode, the player loses the jump and is muted, and the music changes. The title display
 * and the slow-down then run as two independent coroutines alongside the camera's zoom. Start has
 * to run first, since it saves the title's position before hiding it.
 */
#include "stages/stage1-3/Level2f.hpp"

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/tween/NamedTween.hpp"
#include "screens/QAVGUIGame.hpp"
#include "screens/QAVGUIManager.hpp"

REGISTER_COMPONENT(Level2f);

void Level2f::Fields(Archive& a) {
    Level::Fields(a);
    a("levelBound1", levelBound1)("ost", ost)("bgmDefault", bgmDefault)("songTitle", songTitle)(
        "songTitleDuration", songTitleDuration)("songTitlePosition", songTitlePosition);
}

void Level2f::Start() {
    Level::Start();
    isStopMusicOnDestroy = false;
    if (songTitle) {
        // out of view and transparent until the run starts
        songTitlePosition = songTitle->transform().position();
        songTitle->transform().SetPosition(Vector3{-100, -100, 0});
        NamedTween::FadeTo(songTitle.get(), {{"alpha", 0.f}, {"time", 0.2f}});
    }
}

void Level2f::Reset() {
    Level::Reset();
    // only the zoom comes back: the run's walk, silence and song outlive a death; a zoom
    // still widening would undo the pin
    if (camera) {
        camera->StopZoom();
        camera->ZoomSpeed = 0;
        camera->SetCameraZoom(kZoom);
    }
}

void Level2f::SensorChangeLevelBoundTouched() {
    if (levelManager && camera) levelManager->ChangeLevelBounds(levelBound1.get(), camera->cameraZoom(), 0.3f);
}

void Level2f::VovivTurnAreaEnter() {
    if (player) player->isTurning = true;
}

void Level2f::VovivTurnAreaExit() {
    if (player) player->isTurning = false;
}

void Level2f::SensorStartMonumentalTouched() {
    if (QAVGUIManager* gui = QAVGUIManager::Instance(); gui && gui->GUI) gui->GUI->StartCinematicMode(false);
    if (camera) camera->StartCinematicMode(1);
    // Nothing in this class gives the jump back, and Reset leaves it off too.
    if (player) {
        player->JumpEnabled = false;
        player->Mute();
    }
    StartCoroutine(ShowSongTitleCo());
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(ost, bgmDefault, 2, 2, 2);
    if (camera) camera->ZoomTo(kZoomMonumental, kZoomDuration, true);
    StartCoroutine(SlowDownCo());
}

Routine Level2f::ShowSongTitleCo() {
    if (!songTitle) co_return;
    songTitle->transform().SetPosition(songTitlePosition);
    NamedTween::FadeTo(songTitle.get(), {{"alpha", 1.f}, {"time", 0.5f}});
    co_await WaitForSeconds{songTitleDuration};
    // Tested again because the title may have gone during the wait. The wait includes the 0.5
    // fade-in, so a duration of 3 leaves about 2.5 at full opacity.
    if (!songTitle) co_return;
    NamedTween::FadeTo(songTitle.get(), {{"alpha", 0.f}, {"time", 1.f}});
}

Routine Level2f::SlowDownCo() {
    // The bound is inclusive so that t reaches exactly 1 and the speed ends on kSpeedTo, which
    // takes kSlowDownSteps + 1 writes. Halfway through, t = 0.5 gives the mean of the two speeds.
    // The cast to float keeps the division from truncating to 0.
    for (int i = 0; i <= kSlowDownSteps; ++i) {
        const float t = float(i) / kSlowDownSteps;
        if (player) player->MovementSpeed = kSpeedFrom + (kSpeedTo - kSpeedFrom) * t;
        co_await delayFixedUpdate;
    }
}
