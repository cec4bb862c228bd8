/*
 * Plays a scripted opening and then a parade of the orbit's figures as two chained coroutines.
 * Reset picks the entry: the full opening, which ends by starting the feelings routine, or that
 * routine directly. The laps turn the orbit by hand through rotationAngle and UpdateView; the
 * finale hands it over to its own orbiting and then leaves the level. Because the routines suspend
 * often, they look at the camera and the orbit again before using them.
 */
#include "stages/stage4/Level4a.hpp"

#include <string>

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVFinishLevel.hpp"
#include "screens/QAVGUIManager.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"
#include "screens/GUIControl.hpp"
#include "stages/set-pieces/SetPieces.hpp"

REGISTER_COMPONENT(Level4a);

void Level4a::Fields(Archive& a) {
    Level4::Fields(a);
    a("isFirstTimeCutscene", isFirstTimeCutscene)("feelingOrbits", feelingOrbits)(
        "feelingOrbitSpeedup", feelingOrbitSpeedup);
}

// The base check goes first, so its reason is the one reported. Surplus clips pass: three feelings
// accept three or four clips, while two clips fail and fill in why.
bool Level4a::FeelingsFit(const OrbittingFeelings& orbit, std::string& why) const {
    if (!Level4::FeelingsFit(orbit, why)) return false;
    if (feelingOrbits.size() >= orbit.feelings.size()) return true;
    why = "\"feelingOrbits\" holds " + std::to_string(feelingOrbits.size()) + " clips for " +
          std::to_string(orbit.feelings.size()) + " feelings: every feeling needs its clip";
    return false;
}

void Level4a::Start() {
    isGrowlLevelInTheBeginning = false;  // the opening announces the level
    Level4::Start();
}

void Level4a::Reset() {
    Level4::Reset();
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgmClip, 1, 2, 2);
    movementSnap = MovementSnap::None;
    // Nothing kills here, so no respawn comes to start a routine a second time.
    if (isFirstTimeCutscene && (!levelManager || levelManager->currentCheckPointIndex() <= 0)) {
        // StartAnimationCo reads the zoom back as the start of its pull-back, so the close zoom
        // has to be set before it runs.
        if (camera) camera->ZoomTo(kCloseZoom, 0, false);
        if (feelings) {
            feelings->StopOrbitting();
            feelings->gameObject()->SetActive(false);
        }
        StartCoroutine(StartAnimationCo());
    } else {
        if (camera) camera->ZoomTo(kZoom, 0, false);
        // The opening frees the boy at its end; this branch skips the opening and has to do it
        // here.
        if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->UnFreezeCharacter();
        StartCoroutine(StartFeelingsCo());
    }
}

Routine Level4a::StartAnimationCo() {
    Trace::Event("level4a").Str("phase", "opening");
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->FreezeCharacter();
    if (camera) camera->StartCinematicMode(1);
    co_await WaitForSeconds{3};
    // Read once, so the three steps are equal thirds. From 4.05 to 16.2 they stop at 8.1, 12.15
    // and 16.2.
    const float z0 = camera ? camera->cameraZoom() : kCloseZoom;
    for (int k = 1; k <= 3; ++k) {
        if (camera) camera->ZoomTo(Mathf::Lerp(z0, kZoom, k / 3.f), 0.2f, true);
        co_await WaitForSeconds{1};
    }
    if (camera) camera->StopCinematicMode(true);
    ShowHint(GUIControl::Kind::MoveDash);
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->UnFreezeCharacter();
    GrowlLevelData();
    co_await WaitForSeconds{2};
    HideHint();
    // Together these waits give 14 seconds of free play between the hint and the first feeling.
    co_await WaitForSeconds{4};
    co_await WaitForSeconds{4};
    co_await WaitForSeconds{6};
    StartCoroutine(StartFeelingsCo());
}

Routine Level4a::StartFeelingsCo() {
    if (camera) camera->fixedLookAhead = Vector3{0, 3, 0};
    if (!feelings) co_return;
    feelings->gameObject()->SetActive(true);
    // The laps below use their own literal 240, so a new lap speed has to be set in both places.
    feelings->angularSpeed = 240;
    const size_t count = feelings->feelings.size();
    for (size_t i = 0; i < count && feelings; ++i) {
        for (size_t j = 0; j < count; ++j)
            if (feelings->feelings[j]) feelings->feelings[j]->gameObject()->SetActive(j == i);
        feelings->feelingsAngularOffset.assign(count, 0.f);
        Trace::Event("level4a").Str("phase", "feeling").Int("index", static_cast<int>(i));
        if (i < feelingOrbits.size()) PlayLevelSFX(feelingOrbits[i], 0);
        feelings->rotationAngle = 0;
        float angle = 0;
        // One lap takes about 1.5 seconds: at 60 frames a second the angle grows by 4 degrees a
        // frame and reaches 360 after 90. The orbit is tested after the wait because it may be
        // gone by then.
        do {
            angle += 240 * Time::deltaTime();
            feelings->rotationAngle = angle;
            feelings->UpdateView();
            co_await NextFrame{};
        } while (feelings && angle < 360);
        co_await WaitForSeconds{3};
    }
    if (!feelings) co_return;
    // Offsets of 0, 120 and 240 degrees space three figures evenly.
    for (size_t j = 0; j < feelings->feelingsAngularOffset.size(); ++j)
        feelings->feelingsAngularOffset[j] = 120.f * static_cast<float>(j);
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->FreezeCharacter();
    if (camera) camera->StartCinematicMode(1);
    feelings->angularSpeed = 90;
    feelings->StartOrbitting();
    Trace::Event("level4a").Str("phase", "finale");
    PlayLevelSFX(feelingOrbitSpeedup, 0);
    // Counted in frames, not seconds: 400 steps of 1 lift the speed from 90 to 490.
    for (int n = 0; n < 400; ++n) {
        if (feelings) feelings->angularSpeed += 1;
        co_await NextFrame{};
    }
    if (levelEnd) levelEnd->GoToNextLevel();
}
