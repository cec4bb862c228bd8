/*
 * Drives a level as a chain of coroutines, each begun by Reset, by a sensor message or by the step
 * before it. After the opening scene Update makes grim trail the player, until the background
 * change switches isGrimFollowing off and hands grim to a tween. The talk then leads to a scripted
 * walk, and the last sensor arms the exit. nextBool is true only while the special action is bound
 * to ActionCallback, so the exit paths and OnDestroy all consult or clear it.
 */
#include "stages/stage5/Level5f.hpp"

#include <algorithm>
#include <cmath>

#include "gameplay/AmbienceRotator.hpp"
#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVFinishLevel.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVInputManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/kit/RaycastController.hpp"
#include "platform/tween/NamedTween.hpp"
#include "platform/tween/Tween.hpp"
#include "story/CharacterDialogue.hpp"
#include "story/CutScene.hpp"
#include "story/QAVCutSceneManager.hpp"

REGISTER_COMPONENT(Level5f);

namespace {
// Target volume for the river ambience, with full volume as the fallback when there is no music
// manager.
float MusicVolume() {
    BGMusicManager* music = BGMusicManager::Instance();
    return music ? music->GetVolume() : 1.f;
}
}  // namespace

void Level5f::Fields(Archive& a) {
    Level::Fields(a);
    a("nextBool", nextBool)("vovivRaiseDuration", vovivRaiseDuration)("levelBound1", levelBound1)(
        "cutSceneGrim", cutSceneGrim)("grim", grim)("controlNote", controlNote)("ambienceCaveRiver", ambienceCaveRiver)(
        "ambienceGrimChat", ambienceGrimChat)("isGrimFollowing", isGrimFollowing)("grimDistanceY", grimDistanceY)(
        "grimDistanceMin", grimDistanceMin)("grimDistanceMax", grimDistanceMax)("grimMaxSpeed", grimMaxSpeed);
}

void Level5f::Awake() {
    Level::Awake();
    // The opening scene calls GrowlLevelData itself, once the player is up and cinematic mode has
    // ended.
    isGrowlLevelInTheBeginning = false;
}

void Level5f::Start() {
    Level::Start();
    // A zero-length tween silences the river at once, which lets the three-second fade in Reset
    // rise from nothing.
    if (ambienceCaveRiver) Tween::Volume(ambienceCaveRiver.get(), 0, 0);
}

void Level5f::Reset() {
    Level::Reset();
    if (camera) {
        // Equal limits pin the zoom at 5.4, also after a run that had already reached the wide
        // 10.8 view.
        camera->MinimumZoom = kZoom;
        camera->MaximumZoom = kZoom;
    }
    // Must come before StartAnimationCo is started below, or it would stop the new opening along
    // with the scenes of the previous run.
    StopAllCoroutines();
    // Grim starts grimDistanceMax to the right of the player, 4 units by default, keeping its own
    // height and depth.
    if (grim && player) {
        const Vector3 g = grim->transform().position();
        grim->transform().SetPosition({player->transform().position().x + grimDistanceMax, g.y, g.z});
    }
    StartCoroutine(StartAnimationCo());
    if (controlNote) controlNote->SetActive(false);
    if (ambienceCaveRiver) Tween::Volume(ambienceCaveRiver.get(), MusicVolume(), 3);
}

void Level5f::Update() {
    Level::Update();
    // Uses the positions stored by the previous following frame, since both are refreshed only
    // further down. The speed therefore lags one frame behind the real gap, and the value stops
    // changing while grim isn't following.
    distance = std::fabs(playerPosition.x - position.x);
    if (!isGrimFollowing || !player || !grim) return;
    const Vector3 p = player->transform().position();
    const Vector3 g = grim->transform().position();
    playerPosition = {p.x, p.y};
    position = {g.x, g.y};
    // Maps the horizontal gap to a share of the top speed. With the defaults, a gap of 2 or less
    // gives 0, a gap of 3 gives 0.5 and so 0.75 units per second, and 4 or more gives the full
    // 1.5.
    const float t = std::clamp((distance - grimDistanceMin) / (grimDistanceMax - grimDistanceMin), 0.f, 1.f);
    grimSpeedTarget = grimMaxSpeed * t;
    const float x = Mathf::MoveTowards(g.x, p.x, grimSpeedTarget * Time::deltaTime());
    // Only x is eased; y is locked to the player's height plus the offset, so grim rises and falls
    // with every jump.
    grim->transform().SetPosition({x, p.y + grimDistanceY, 0});
    grim->transform().localScale = x > p.x ? Vector3{1, 1, 1} : Vector3{-1, 1, 1};
}

void Level5f::OnDestroy() {
    if (nextBool)
        if (QAVInputManager* input = QAVInputManager::Instance()) input->ClearSpecialActionCallback();
    Level::OnDestroy();
}

// Scenes await this right after freezing the character, so they don't begin in mid-air. Player and
// controller are tested again on each pass, and the wait ends at once if either is gone.
Routine Level5f::WaitGrounded() {
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await delayFixedUpdate;
}

Routine Level5f::StartAnimationCo() {
    if (camera) {
        camera->StartCinematicMode(1);
        camera->fixedLookAhead = Vector3{2, 0, 0};
    }
    if (player) player->DoRaiseAnimation(startFaderDuration, vovivRaiseDuration);
    // Stops 3 seconds short of the end of the raise, so the 3-second monologue finishes together
    // with it. With a raise of 4.3, the line appears 1.3 seconds after the fader time.
    co_await WaitForSeconds{startFaderDuration + vovivRaiseDuration - 3};
    Monologue(CharacterDialogue::MARK_SPEECHLESS, 3);
    co_await WaitForSeconds{3};
    if (camera) camera->StopCinematicMode(true);
    GrowlLevelData();
    if (levelManager) levelManager->CollectMemo(kMemoFollower, true);
    isGrimFollowing = true;
}

void Level5f::SensorChangeBackgroundTriggered() { StartCoroutine(ChangeBackgroundCo()); }

Routine Level5f::ChangeBackgroundCo() {
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->FreezeCharacter();
    co_await WaitGrounded();
    if (camera) camera->StartCinematicMode(1);
    if (ambienceRotator) ambienceRotator->Stop(2);
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(ambienceGrimChat, 1, 4, 2);
    // Following has to end before the tween starts, otherwise Update would write grim's position
    // each frame and fight the glide.
    isGrimFollowing = false;
    if (grim)
        NamedTween::MoveTo(grim.get(), {{"x", kGlideX},
                                        {"y", kGlideY},
                                        {"time", 5.f},
                                        {"easetype", std::string("linear")},
                                        {"oncomplete", std::string("GrimMoveComplete")},
                                        {"oncompletetarget", static_cast<Object*>(gameObject())}});
    if (levelManager) levelManager->ChangeLevelBounds(levelBound1.get(), kWideZoom, 7);
    // Matches the 7 given to ChangeLevelBounds and outlasts the 5-second glide, so grim has been
    // in place for about 2 seconds when the talk opens.
    co_await WaitForSeconds{7};
    StartCoroutine(CutSceneGrimCo());
}

// Called by the tween through its name, so it must stay registered in DeclareMessages under the
// same spelling.
void Level5f::GrimMoveComplete() {
    if (grim) grim->transform().localScale = Vector3{1, 1, 1};
}

void Level5f::SensorCutsceneGrimTriggered() { StartCoroutine(CutSceneGrimCo()); }

Routine Level5f::CutSceneGrimCo() {
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->FreezeCharacter();
    co_await WaitGrounded();
    if (player) player->FaceRight();
    if (camera) camera->StartCinematicMode(1);
    co_await WaitForSeconds{0.8f};
    if (cutSceneGrim) {
        QAVCutSceneManager::Instance()->PlayCutScene(cutSceneGrim.get());
        while (cutSceneGrim && !cutSceneGrim->isCompleted) co_await delayFixedUpdate;
    }
    QAVCutSceneManager::Instance()->StopCutScene();
    // Drops the look-ahead of 2 units that StartAnimationCo had fixed.
    if (camera) camera->fixedLookAhead = Vector3{};
    StartCoroutine("CutSceneVovivWalkCo", CutSceneVovivWalkCo());
}

Routine Level5f::CutSceneVovivWalkCo() {
    Monologue(CharacterDialogue::MARK_SPEECHLESS, 1.2f);
    // The coroutine returns right after setting this move, so stopping it by name can't end the
    // walk; the zero move in SensorLetGoTriggered does.
    if (player) player->SetHorizontalMove(0.6f);
    co_return;
}

void Level5f::SensorLetGoTriggered() {
    StopCoroutine("CutSceneVovivWalkCo");
    if (player) player->SetHorizontalMove(0);
    if (levelManager) levelManager->CollectMemo(kMemoLetGo, false);
    StartCoroutine(CutsceneLetGoCo());
}

Routine Level5f::CutsceneLetGoCo() {
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->FreezeCharacter();
    co_await WaitGrounded();
    if (player) player->FaceRight();
    if (camera) camera->StartCinematicMode(1);
    Monologue(CharacterDialogue::MARK_SPEECHLESS, 1.2f);
    co_await WaitForSeconds{1.2f};
    if (controlNote) controlNote->SetActive(true);
    if (QAVInputManager* input = QAVInputManager::Instance())
        input->SetSpecialActionCallback(QAVInputManager_SpecialActionCallback(this, &Level5f::ActionCallback), true);
    // Set after the callback is bound, which keeps the flag in step with the binding that
    // OnDestroy has to undo.
    nextBool = true;
}

void Level5f::ActionCallback() {
    // Disarms first, so a later NextLenveScene message is ignored and OnDestroy doesn't clear the
    // callback a second time.
    nextBool = false;
    if (QAVInputManager* input = QAVInputManager::Instance()) input->ClearSpecialActionCallback();
    if (ambienceCaveRiver) Tween::Volume(ambienceCaveRiver.get(), 0, 0.5f);
    if (levelEnd) levelEnd->GoToNextLevel();
}

void Level5f::NextLenveScene() {
    // The message has no effect until CutsceneLetGoCo has armed the exit, nor after it has been
    // used.
    if (!nextBool) return;
    nextBool = false;
    ActionCallback();
}
