/*
 * Runs a side-scrolling level whose cloud platforms are spawned at run time around the player.
 * Each frame Update places the background from the camera's x, then hands the player's x and
 * facing to UpdateClouds, which retires and spawns entries of the shared clouds list. The sensor
 * and turn-area handlers, bound as messages, start the rest: the music and zoom change, the
 * turning flag and the three cutscene coroutines. Those coroutines freeze the player and wait
 * until he is grounded before anything plays; the first two give control back, while the third
 * ends in GoToNextLevel.
 */
#include "stages/stage1-3/Level3h.hpp"

#include <algorithm>
#include <cmath>

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVFinishLevel.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/RaycastController.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/tween/NamedTween.hpp"
#include "screens/QAVGUIGame.hpp"
#include "screens/QAVGUIManager.hpp"
#include "stages/stage1-3/CloudPlatform.hpp"
#include "state/Globals.hpp"
#include "story/CharacterDialogue.hpp"
#include "story/CharacterGrim.hpp"
#include "story/CutScene.hpp"
#include "story/QAVCutSceneManager.hpp"

REGISTER_COMPONENT(Level3h);

void Level3h::Fields(Archive& a) {
    Level::Fields(a);
    a("cutSceneGrim1", cutSceneGrim1)("cutSceneGrim2", cutSceneGrim2)("cutSceneGrim3", cutSceneGrim3)(
        "grimReaper", grimReaper)("warpPortal", warpPortal)("containerCloud", containerCloud)("background", background)(
        "CloudPlatformPrefab", CloudPlatformPrefab)("songTitle", songTitle)("songTitleDuration", songTitleDuration)(
        "songTitlePosition", songTitlePosition)("cameraMinX", cameraMinX)("cameraMaxX", cameraMaxX)(
        "backgroundMinX", backgroundMinX)("backgroundMaxX", backgroundMaxX)("bgm", bgm)("ost", ost)(
        "bgmDefault", bgmDefault);
}

void Level3h::Awake() {
    Level::Awake();
    if (camera) {
        // With the default limits, -94 is cameraMinX, the camera x at which ParallaxX gives the
        // left end of the background's range.
        Vector3 p = camera->transform().position();
        p.x = -94;
        camera->transform().SetPosition(p);
    }
    if (background) {
        Vector3 p = background->position();
        p.x = -55;
        background->SetPosition(p);
        // Update starts from this copy each frame, so y and z stay as placed in the scene and only
        // x follows the camera.
        backgroundPosition = p;
    }
}

void Level3h::Start() {
    Level::Start();
    // the walk's music carries into the next scene
    isStopMusicOnDestroy = false;
    if (bgMusicManager) bgMusicManager->PlayMusic(bgm, 0.7f, 2, 2);
    if (songTitle) {
        // The scene position must be saved before the title is moved away, because ShowSongTitleCo
        // puts the title back there. It replaces whatever value Fields loaded.
        songTitlePosition = songTitle->transform().position();
        songTitle->transform().SetPosition(Vector3{-100, -100, 0});
        NamedTween::FadeTo(songTitle.get(), {{"alpha", 0.f}, {"time", 0.2f}});
    }
}

// Puts back what the monumental stretch and the cutscenes change: the zoom returns to kZoom, the
// reaper is hidden and the portal is switched off. The clouds list is not cleared here; leftover
// clouds go through UpdateClouds like the others.
void Level3h::Reset() {
    Level::Reset();
    if (camera) {
        camera->ZoomSpeed = 0;
        camera->SetCameraZoom(kZoom);
    }
    if (grimReaper) grimReaper->Hide(true);
    if (warpPortal) warpPortal->SetActive(false);
}

float Level3h::ParallaxX(float cameraX) const {
    const float span = cameraMaxX - cameraMinX;
    // With the default limits a camera at -33 gives 61 / 244 = 0.25, so the background lands at
    // -64 + 184 * 0.25 = -18. Equal camera limits would divide by zero, so they give t = 0, the
    // left end.
    const float t = span != 0 ? std::clamp((cameraX - cameraMinX) / span, 0.f, 1.f) : 0.f;
    return backgroundMinX + (backgroundMaxX - backgroundMinX) * t;
}

void Level3h::Update() {
    Level::Update();
    if (background && camera) {
        Vector3 p = backgroundPosition;
        p.x = ParallaxX(camera->transform().position().x);
        background->SetPosition(p);
    }
    if (player) UpdateClouds(player->transform().position().x, player->isFacingRight());
}

// A cloud exactly minDistance away still counts as near. Empty refs are skipped, and an empty list
// gives false.
bool Level3h::IsNearAnyClouds(float x, float minDistance) const {
    for (const auto& cloud : clouds)
        if (cloud && std::fabs(cloud->transform().position().x - x) <= minDistance) return true;
    return false;
}

void Level3h::UpdateClouds(float p, bool facingRight) {
    // Walks backwards so that erasing entry i shifts only entries already visited.
    for (int i = int(clouds.size()) - 1; i >= 0; --i) {
        CloudPlatform* cloud = clouds[size_t(i)].get();
        if (!cloud) {
            clouds.erase(clouds.begin() + i);
            continue;
        }
        const float c = cloud->transform().position().x;
        // Signed distance behind the player: with him at 10 facing right, a cloud at 6 gives 4,
        // and facing left it gives -4. Turning round therefore makes the clouds that were ahead
        // count as behind at once.
        const float behind = facingRight ? p - c : c - p;
        bool gone = false;
        // The draw is made once per frame and only for clouds more than 3 behind, so the time a
        // cloud survives depends on the frame rate: 75 frames on average, or 1.25 seconds at 60
        // frames per second, unless it passes kBehindGone first.
        if (behind > kBehindMaybe && Random::value() < kVanishChance) gone = true;
        if (!gone && behind > kBehindGone) gone = true;
        if (gone) {
            // The cloud leaves the list as soon as it is told to hide, so it no longer blocks new
            // clouds in the spacing test below.
            cloud->Hide();
            clouds.erase(clouds.begin() + i);
        }
    }
    if (!CloudPlatformPrefab) return;
    // The tries are independent and may all fail. A cloud added by one try already counts in the
    // spacing test of the next.
    for (int i = 0; i < kCloudTries; ++i) {
        const float r1 = Random::Range(-0.5f, 0.5f);
        const float r2 = Random::Range(0.f, 5.f);
        // For a player at 10 this falls between 9.5 and 15.5 when he faces right, and between 4.5
        // and 10.5 when he faces left, so a cloud can also form right under him.
        const float x = facingRight ? p + r1 + r2 : p + r1 - r2;
        if (!(x > kCloudMinX && x < kCloudMaxX) || IsNearAnyClouds(x, kCloudSpacing)) continue;
        GameObject* go = ObjectPool::Spawn(CloudPlatformPrefab, containerCloud.get());
        CloudPlatform* cloud = go ? go->GetComponent<CloudPlatform>() : nullptr;
        // Without the component there is nothing to show or track, so entries are never empty when
        // they are added.
        if (!cloud) continue;
        cloud->Show(x, kCloudY);
        clouds.push_back(Ref<CloudPlatform>(cloud));
    }
}

void Level3h::SensorStartMonumentalTouched() {
    if (player) player->Mute();
    if (bgMusicManager) bgMusicManager->PlayMusic(ost, bgmDefault, 1, 2, 2);
    // Runs alongside the steps below; the handler does not wait for the title.
    StartCoroutine(ShowSongTitleCo());
    if (QAVGUIManager* gui = QAVGUIManager::Instance(); gui && gui->GUI) gui->GUI->StartCinematicMode(false);
    if (camera) camera->StartCinematicMode(1);
    // This handler only turns jumping off; it stays off until other code sets the flag again.
    if (player) player->JumpEnabled = false;
    if (camera) camera->ZoomTo(kZoomMonumental, kZoomMonumentalTime, true);
}

Routine Level3h::ShowSongTitleCo() {
    if (!songTitle) co_return;
    songTitle->transform().SetPosition(songTitlePosition);
    NamedTween::FadeTo(songTitle.get(), {{"alpha", 1.f}, {"time", 0.5f}});
    // The fade-in is not awaited, so its half second is part of this time: with the default 3
    // seconds the title is fully visible for about 2.5, then fades for one more.
    co_await WaitForSeconds{songTitleDuration};
    // Tested again because the title may have been destroyed during the wait.
    if (!songTitle) co_return;
    NamedTween::FadeTo(songTitle.get(), {{"alpha", 0.f}, {"time", 1.f}});
}

void Level3h::VovivTurnAreaEnter() {
    if (player) player->isTurning = true;
}

void Level3h::VovivTurnAreaExit() {
    if (player) player->isTurning = false;
}

void Level3h::SensorCutsceneGrim1Triggered() {
    if (!Globals::isSpeedRunMode()) StartCoroutine(CutSceneGrim1Co());
}

// In speed-run mode the coroutine never starts, so its CollectMemo call for kMemo1 is skipped
// along with the scene.
void Level3h::SensorCutsceneGrim2Triggered() {
    if (!Globals::isSpeedRunMode()) StartCoroutine(CutsceneGrim2Co());
}

// Has no speed-run test, unlike the first two, because this coroutine also makes the GoToNextLevel
// call.
void Level3h::SensorCutsceneGrim3Triggered() { StartCoroutine(CutSceneGrim3Co()); }

// Polls isCompleted once a frame, so a caller that awaits this goes on only after the scene has
// finished and been stopped. A null scene goes straight to the stop.
Routine Level3h::PlayAndStopCo(CutScene* cutScene) {
    if (cutScene) {
        QAVCutSceneManager::Instance()->PlayCutScene(cutScene);
        while (cutScene && !cutScene->isCompleted) co_await NextFrame{};
    }
    QAVCutSceneManager::Instance()->StopCutScene();
}

Routine Level3h::CutSceneGrim1Co() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    // Input is frozen before the wait for the ground, so a player caught in mid-air lands first
    // and the scene starts with him standing. The wait also ends if the player or his controller
    // is missing.
    if (gm) gm->FreezeCharacter();
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await NextFrame{};
    if (player) player->FaceRight();
    if (camera) {
        camera->StartCinematicMode(1);
        camera->fixedLookAhead = Vector3{2, 0, 0};
    }
    if (grimReaper && player)
        grimReaper->Show(player->transform().position().x + 8, grimReaper->transform().position().y, true);
    Monologue(CharacterDialogue::MARK_EXCLAMATION, 1.1f);
    co_await WaitForSeconds{1.5f};
    co_await PlayAndStopCo(cutSceneGrim1.get());
    co_await WaitForSeconds{0.5f};
    Monologue(CharacterDialogue::MARK_SPEECHLESS, 1.1f);
    if (grimReaper) {
        // the reaper turns away and walks off ahead
        grimReaper->transform().localScale = Vector3{-1, 1, 1};
        NamedTween::MoveTo(grimReaper->gameObject(), {{"x", -73.f}, {"time", 3.f}, {"easetype", std::string("linear")}});
    }
    // MoveTo is not awaited, so this wait repeats its 3 seconds. Change both together, or the
    // reaper is turned back while still moving.
    co_await WaitForSeconds{3};
    if (grimReaper) grimReaper->transform().localScale = Vector3{1, 1, 1};
    if (camera) {
        camera->fixedLookAhead = Vector3{};
        camera->StopCinematicMode(true);
    }
    // Control comes back last, after the camera has left cinematic mode.
    if (gm) gm->UnFreezeCharacter();
}

Routine Level3h::CutsceneGrim2Co() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (gm) gm->FreezeCharacter();
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await NextFrame{};
    if (player) player->FaceRight();
    if (camera) {
        camera->StartCinematicMode(1);
        camera->fixedLookAhead = Vector3{2, 0, 0};
    }
    co_await PlayAndStopCo(cutSceneGrim2.get());
    if (grimReaper) grimReaper->Hide(false);
    if (camera) camera->StopCinematicMode(true);
    if (gm) gm->UnFreezeCharacter();
    // The memo is collected only after the scene is over and the player can move again.
    if (levelManager) levelManager->CollectMemo(kMemo1, true);
}

// Opens like the other two but does not turn the player, and has no unfreeze: he stays frozen
// while the portal takes him and the level ends.
Routine Level3h::CutSceneGrim3Co() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (gm) gm->FreezeCharacter();
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await NextFrame{};
    if (camera) {
        camera->StartCinematicMode(1);
        camera->fixedLookAhead = Vector3{2, 0, 0};
    }
    co_await WaitForSeconds{0.8f};
    co_await PlayAndStopCo(cutSceneGrim3.get());

    // the warp portal opens to the boy's right and takes him; the reaper stays to the end
    if (camera) camera->fixedLookAhead = Vector3{};
    if (warpPortal && player) {
        // Scaled to nothing before it is activated, so the portal does not appear at full size
        // before ScaleTo grows it.
        warpPortal->transform().localScale = Vector3{0, 0, 1};
        warpPortal->SetActive(true);
        const Vector3 at = warpPortal->transform().position();
        warpPortal->transform().SetPosition(Vector3{player->transform().position().x + 0.8f, at.y, at.z});
    }
    PlayLevelSFX("sfx_warpportal_appear", 0);
    if (camera) camera->Shake(Vector3{0.01f, 6, 1});
    if (warpPortal)
        NamedTween::ScaleTo(warpPortal.get(),
                            {{"scale", Vector3{1, 1, 1}}, {"time", 2.f}, {"easetype", std::string("easeOutElastic")}});
    // Covers the 2 seconds of the portal's growth and leaves half a second before the pull begins.
    co_await WaitForSeconds{2.5f};
    PlayLevelSFX("sfx_warpportal_suck", 0);
    if (camera) camera->Shake(Vector3{0.04f, 3, 1});
    // The returned value is used as the seconds to wait before leaving the level; without a player
    // it is 0 and the level ends without that pause.
    const float warp = player ? player->DoWarpedAnimation() : 0.f;
    co_await WaitForSeconds{warp};
    if (levelEnd) levelEnd->GoToNextLevel();
    if (levelManager) levelManager->CollectMemo(kMemo2, false);
}
