/*
 * Opens with a timed transformation scene on a first visit and closes with a slow-motion ending
 * set off by trigger sensors. Reset chooses the opening from isFirstTimeCutscene and the
 * checkpoint index: either the scene, or an immediate run to the right. During the scene the
 * puppet vovivRage stands in for the hidden player, and the player is put at its position both at
 * the start and at the hand-over. The ending's loop has no exit of its own.
 */
#include "stages/stage5/Level5a.hpp"

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/render/Animator.hpp"
#include "platform/tween/NamedTween.hpp"
#include "state/Globals.hpp"

REGISTER_COMPONENT(Level5a);

void Level5a::Fields(Archive& a) {
    Level::Fields(a);
    a("levelBound4", levelBound4)("narrativeModeHelperPlatform", narrativeModeHelperPlatform)("vovivRage", vovivRage)(
        "vovivRageFootEffect", vovivRageFootEffect)("SFXHenshin", SFXHenshin)("SFXHenshinEnd", SFXHenshinEnd)("bgm", bgm)(
        "isFirstTimeCutscene", isFirstTimeCutscene);
}

void Level5a::Awake() {
    Level::Awake();
    if (vovivRage) vovivRageAnimator = vovivRage->GetComponentInChildren<Animator>(true);
    // Set after the base Awake so that this value stands; StartAnimationCo calls GrowlLevelData
    // itself once the scene is over.
    isGrowlLevelInTheBeginning = false;
}

void Level5a::Start() {
    Level::Start();
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgm, 1, 2, 2);
}

void Level5a::Reset() {
    Level::Reset();
    // Ends a scene left over from before the reset, so that two never move the same puppet. It has
    // to come before the new scene is started below, which it would stop as well.
    StopAllCoroutines();
    QAVLevelManager* lm = QAVLevelManager::InstanceQAV();
    // Without a level manager the index is -1, which counts as the start of the level, just as 0
    // does.
    const int checkpoint = lm ? lm->currentCheckPointIndex() : -1;
    if (isFirstTimeCutscene && checkpoint <= 0) {
        if (player) {
            player->Hide();
            player->SetHorizontalMove(0);
        }
        if (vovivRage) vovivRage->SetActive(true);
        if (vovivRageFootEffect) vovivRageFootEffect->SetActive(false);
        StartCoroutine(StartAnimationCo());
    } else {
        if (vovivRage) vovivRage->SetActive(false);
        if (vovivRageFootEffect) vovivRageFootEffect->SetActive(false);
        // The ending freezes the character and does not release him, so a reset after it has to.
        if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->UnFreezeCharacter();
        if (player) player->SetHorizontalMove(1);
    }
    // Only switched on here; in other modes the platform keeps the state it already has.
    if (Globals::isNarrativeModeRun() && narrativeModeHelperPlatform) narrativeModeHelperPlatform->SetActive(true);
}

void Level5a::SensorChangeLevelBound4Touched() {
    if (levelManager) levelManager->ChangeLevelBounds(levelBound4.get(), 0);
}

void Level5a::SensorEndingTriggered() {
    if (player) player->MovementSpeed = kEndingSpeed;
    StartCoroutine(CinematicEndingCo());
}

void Level5a::SensorEndingStopCameraTriggered() {
    // The ending's loop goes on moving the player while the camera stays behind, so he travels
    // across the picture.
    if (camera) camera->FollowsPlayer = false;
}

void Level5a::SensorEndingEndTriggered() {
    if (camera) camera->FollowsPlayer = false;
    // the ending runs as a routine object, so this stop by name leaves it running
    StopCoroutine("CinematicEndingCo");
    SetTimeScale(1);
}

// Steps the puppet's animator through states 1 to 4 by fixed waits: 1.5, 3.05, 2.5 and 3 seconds,
// then two shakes of 0.75, so the player takes over 11.55 seconds in. A change to one wait shifts
// all that follows, and the tweens have to fit inside their own waits.
Routine Level5a::StartAnimationCo() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (camera) camera->StartCinematicMode(1);
    if (gm) gm->FreezeCharacter();
    // Takes x and y from the puppet but keeps the player's own z. It is called again at the end
    // because the puppet has risen in the meantime.
    auto placeAtPuppet = [this] {
        if (!player || !vovivRage) return;
        const Vector3 p = vovivRage->transform().position();
        player->transform().SetPosition({p.x, p.y, player->transform().position().z});
    };
    if (player) player->Hide();
    placeAtPuppet();
    co_await WaitForSeconds{1.5f};

    if (vovivRageAnimator) vovivRageAnimator->SetInteger("state", 1);
    co_await WaitForSeconds{3.05f};

    if (vovivRageAnimator) vovivRageAnimator->SetInteger("state", 2);
    // Both lifts are measured from this height, so the second ends 2.5 above the start, not 2.5
    // above the first lift.
    const float y0 = vovivRage ? vovivRage->transform().position().y : 0.f;
    // Delay and travel take 0.3 + 2 = 2.3 seconds, less than the wait of 2.5, so this tween is
    // over before the next one moves the puppet.
    if (vovivRage)
        NamedTween::MoveTo(vovivRage.get(), {{"y", y0 + 0.5f},
                                             {"time", 2.f},
                                             {"easetype", std::string("linear")},
                                             {"delay", 0.3f}});
    if (camera) camera->Shake(Vector3{0.01f, 2.5f, 0});
    co_await WaitForSeconds{2.5f};

    if (vovivRageAnimator) vovivRageAnimator->SetInteger("state", 3);
    if (vovivRage)
        NamedTween::MoveTo(vovivRage.get(),
                           {{"y", y0 + 2.5f}, {"time", 1.8f}, {"easetype", std::string("easeInOutQuad")}});
    if (vovivRageFootEffect) vovivRageFootEffect->SetActive(true);
    if (camera) camera->Shake(Vector3{0.025f, 3, 0});
    co_await WaitForSeconds{3};

    if (vovivRageAnimator) vovivRageAnimator->SetInteger("state", 4);
    if (camera) camera->Shake(Vector3{0.05f, 0.75f, 1});
    co_await WaitForSeconds{0.75f};

    if (camera) camera->Shake(Vector3{0.1f, 0.75f, 1});
    co_await WaitForSeconds{0.75f};

    if (camera) camera->StopCinematicMode(true);
    if (vovivRage) vovivRage->SetActive(false);
    // Comes before Show, so the player appears where the puppet was last seen and not at its
    // starting height.
    placeAtPuppet();
    if (player) {
        player->Show();
        player->SetHorizontalMove(1);
    }
    // Cleared only at the hand-over, so a reset during the scene plays it again from the start.
    isFirstTimeCutscene = false;
    if (gm) gm->UnFreezeCharacter();
    GrowlLevelData();
    if (levelManager) levelManager->CollectMemo(kMemo, true);
    // The foot effect outlasts the scene by four seconds, while the player is already running.
    co_await WaitForSeconds{4};

    if (vovivRageFootEffect) vovivRageFootEffect->SetActive(false);
}

Routine Level5a::CinematicEndingCo() {
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->FreezeCharacter();
    if (camera) {
        camera->StartCinematicMode(1);
        camera->ZoomTo(10.8f, 1, true);
    }
    if (player) player->SetHorizontalMove(1);
    for (;;) {
        co_await delayFixedUpdate;
        // Each fixed step takes off 5 percent while the scale is above 0.3. From 1, step 23 gives
        // about 0.307 and step 24 about 0.292, where it stays, so the final value lies a little
        // under the limit.
        if (Time::timeScale() > kEndingSlowest) SetTimeScale(Time::timeScale() * kEndingSlowdown);
        if (player) {
            Vector3 p = player->transform().position();
            // Added on top of the player's own run: with a fixed step of 0.02 seconds this is 0.2
            // units a step.
            p.x += kEndingSlide * Time::fixedDeltaTime();
            player->transform().SetPosition(p);
        }
    }
}
