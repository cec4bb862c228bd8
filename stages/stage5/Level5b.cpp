/*
 * Drives a walking level in which sensors and timed scenes take the controls from the player. The
 * routines and the frame loop meet in two flags, isCinematic and isCinematicSong: the scenes set
 * them, and Update turns them into a steady walk. A monologue is opened by StartMonolog and has to
 * be closed by EndMonolog, which gives control back. The reaper scene instead ends in
 * StartCinematic, which leaves the character frozen and walking to the song.
 */
#include "stages/stage5/Level5b.hpp"

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVFinishLevel.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/kit/RaycastController.hpp"
#include "screens/GUIControl.hpp"
#include "screens/QAVGUIManager.hpp"
#include "state/Globals.hpp"
#include "story/CharacterDialogue.hpp"
#include "story/CharacterGrim.hpp"
#include "story/CutScene.hpp"
#include "story/QAVCutSceneManager.hpp"

REGISTER_COMPONENT(Level5b);

void Level5b::Fields(Archive& a) {
    Level::Fields(a);
    a("vovivRaiseDuration", vovivRaiseDuration)("levelBound1", levelBound1)("levelBound2", levelBound2)(
        "isFirstTimeCutscene", isFirstTimeCutscene)("isCinematic", isCinematic)("isCinematicSong", isCinematicSong)(
        "vovivRaving", vovivRaving)("cutSceneGrim", cutSceneGrim)("grimReaper", grimReaper)("bgm", bgm)("ost", ost);
}

void Level5b::Awake() {
    Level::Awake();
    // StartAnimationCo calls GrowlLevelData itself, after the character has been raised.
    isGrowlLevelInTheBeginning = false;
}

void Level5b::Start() {
    Level::Start();
    if (camera) camera->SetCameraZoom(5.12f);
    isStopMusicOnDestroy = false;
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgm, 1, 2, 2);
}

void Level5b::Reset() {
    Level::Reset();
    if (player) player->isIdleTimeoutEnabled(false);
    // both run as routine objects, so these stops by name leave them running
    StopCoroutine("StartAnimationCo");
    StopCoroutine("ShowGUIControlCo");
    if (grimReaper) grimReaper->Hide(true);
    QAVLevelManager* lm = QAVLevelManager::InstanceQAV();
    const int checkpoint = lm ? lm->currentCheckPointIndex() : -1;
    if (isFirstTimeCutscene && checkpoint <= 0) {
        StartCoroutine(StartAnimationCo());
        return;
    }
    // Reached on a repeated start or from a later checkpoint, where a monologue or the reaper
    // scene may have left the character frozen.
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->UnFreezeCharacter();
    // Only a restart from the beginning repeats the remark and the control hint; from a later
    // checkpoint the player is simply released.
    if (checkpoint <= 0) {
        Monologue(CharacterDialogue::MARK_SPEECHLESS, 1.5f);
        StartCoroutine(ShowGUIControlCo());
    }
}

void Level5b::Update() {
    // The base update runs first, so the walk set below replaces any move it made. The song flag
    // is tested before the other because StartCinematic sets both, and the slower walk has to win.
    Level::Update();
    if (!player) return;
    // the walk direction comes out of the limping mode, which negates the input
    if (isCinematicSong)
        player->SetHorizontalMove(kSongWalk);
    else if (isCinematic)
        player->SetHorizontalMove(kMonologueWalk);
}

void Level5b::StartMonolog(int index) { StartCoroutine(MonologStartCo(index)); }

// Undoes the cinematic mode, the walk and the freeze that MonologStartCo set up. It does not cut
// off the dialogue, which was handed to CharacterDialogue with its own times.
void Level5b::EndMonolog() {
    if (camera) camera->StopCinematicMode(true);
    isCinematic = false;
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->UnFreezeCharacter();
}

// Can be called by message as well as from the end of CutSceneGrimCo, so it sets both flags and
// the freeze itself.
void Level5b::StartCinematic() {
    if (camera) camera->StartCinematicMode(1);
    isCinematic = true;
    isCinematicSong = true;
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->FreezeCharacter();
    // played once: the music service stops when the song ends
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(ost, AudioClip{}, 3, 3, 2);
}

void Level5b::SensorMonologSpeechlessTouched() { Monologue(CharacterDialogue::MARK_SPEECHLESS, 2); }

void Level5b::SensorChangeLevelBound1Touched() {
    // The camera's present zoom is handed back in, so the new bounds bring no zoom of their own;
    // this is why the camera has to exist.
    if (levelManager && camera) levelManager->ChangeLevelBounds(levelBound1.get(), camera->cameraZoom(), 0.3f);
}

void Level5b::SensorChangeLevelBound2Touched() {
    // A speed run leaves for the next level here, before the new bounds and the reaper scene, and
    // so without that scene's memo or song.
    if (Globals::isSpeedRunMode()) {
        if (levelEnd) levelEnd->GoToNextLevel();
        return;
    }
    if (levelManager && camera) levelManager->ChangeLevelBounds(levelBound2.get(), camera->cameraZoom(), 0.3f);
    StartCoroutine(CutSceneGrimCo());
}

Routine Level5b::StartAnimationCo() {
    if (camera) camera->StartCinematicMode(1);
    if (player) player->DoRaiseAnimation(startFaderDuration, vovivRaiseDuration);
    // Covers the fade and the raise together: with a fade of 1 second and the default raise of
    // 2.5, the remark comes after 3.5.
    co_await WaitForSeconds{startFaderDuration + vovivRaiseDuration};
    if (camera) camera->StopCinematicMode(true);
    Monologue(CharacterDialogue::MARK_SPEECHLESS, 1.5f);
    GrowlLevelData();
    co_await WaitForSeconds{1};
    StartCoroutine(ShowGUIControlCo());
    isFirstTimeCutscene = false;
}

Routine Level5b::ShowGUIControlCo() {
    QAVGUIManager* gui = QAVGUIManager::Instance();
    if (gui && gui->GUIControl) gui->GUIControl->Show(GUIControl::Kind::MoveHorInvert);
    co_await WaitForSeconds{3.5f};
    // Fetched again because the manager may have gone during the wait.
    gui = QAVGUIManager::Instance();
    if (gui && gui->GUIControl) gui->GUIControl->Hide();
}

// The walk and the freeze begin at once and the speech a second later. Nothing here ends them;
// that is left to EndMonolog.
Routine Level5b::MonologStartCo(int index) {
    if (camera) camera->StartCinematicMode(1);
    isCinematic = true;
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->FreezeCharacter();
    std::vector<std::string> keys;
    // The index picks a group of three keys: index 2 reads entries 6, 7 and 8. Entries past the
    // end of the list are left out, and a negative index gives no keys.
    for (int k = 0; k < 3; ++k) {
        const size_t i = size_t(3 * index + k);
        if (index >= 0 && i < vovivRaving.size()) keys.push_back(vovivRaving[i]);
    }
    co_await WaitForSeconds{1};
    // The second list holds one 4 for each key, so both lists have the same length even when a
    // group is short.
    if (CharacterDialogue* d = CharacterDialogue::Instance())
        if (!keys.empty()) d->Play(keys, std::vector<float>(keys.size(), 4.f));
}

Routine Level5b::CutSceneGrimCo() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    // Frozen before the wait for the ground, so that he cannot jump again while the loop waits for
    // him to land.
    if (gm) gm->FreezeCharacter();
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await delayFixedUpdate;
    if (camera) {
        camera->StartCinematicMode(1);
        // Shifts the view 6 to the right, toward the reaper, who is shown 7 to the right of the
        // player.
        camera->fixedLookAhead = Vector3{6, 0, 0};
    }
    if (grimReaper && player)
        grimReaper->Show(player->transform().position().x + 7, grimReaper->transform().position().y, true);
    co_await WaitForSeconds{2};
    Monologue(CharacterDialogue::MARK_SPEECHLESS, 2);
    co_await WaitForSeconds{2};
    // The wait ends when the cut-scene reports isCompleted, or when its reference goes empty;
    // without a cut-scene the routine goes straight on.
    if (cutSceneGrim) {
        QAVCutSceneManager::Instance()->PlayCutScene(cutSceneGrim.get());
        while (cutSceneGrim && !cutSceneGrim->isCompleted) co_await delayFixedUpdate;
    }
    QAVCutSceneManager::Instance()->StopCutScene();
    if (levelManager) levelManager->CollectMemo(kMemo, true);
    if (camera) camera->fixedLookAhead = Vector3{};
    if (grimReaper) grimReaper->Hide(false);
    co_await WaitForSeconds{2};
    Monologue(CharacterDialogue::MARK_SPEECHLESS, 2);
    co_await WaitForSeconds{2};
    // the song walk takes over
    isCinematicSong = true;
    isCinematic = true;
    if (gm) gm->FreezeCharacter();
    // A small lead of 0.5 is kept for the song walk, in place of the 6 used for the reaper.
    if (camera) camera->fixedLookAhead = Vector3{0.5f, 0, 0};
    // Repeats the flags and the freeze, and adds the cinematic mode and the song.
    StartCinematic();
}
