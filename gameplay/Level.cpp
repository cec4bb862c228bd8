/*
 * Ties a level to the player, camera, music and sound effects for as long as it is loaded. Awake
 * finds the camera and the music manager, Start fetches the player and opens up the controls, and
 * Reset returns the shared state to normal at each respawn. Update hides obstacles that a later
 * one has replaced, and OnDestroy silences what the level was playing. The camera and player may
 * be missing, so their uses are guarded.
 */
#include "gameplay/Level.hpp"

#include "gameplay/AmbienceRotator.hpp"
#include "gameplay/BGMusicManager.hpp"
#include "gameplay/LevelGrowls.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVFinishLevel.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVInputManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "story/CharacterDialogue.hpp"

REGISTER_COMPONENT(Level);

namespace {
constexpr float kPhysicsStep = 0.02f;
}

void Level::Fields(Archive& a) {
    a("levelEnd", levelEnd)("ambienceRotator", ambienceRotator)("levelData", levelData)(
        "footStepDefault", footStepDefault)("sequentialObstacles", sequentialObstacles)(
        "startFaderDuration", startFaderDuration)("startFaderColor", startFaderColor)("BGMs", BGMs)(
        "isFirstTime", isFirstTime);
}

void Level::Awake() {
    if (GameObject* cam = GameObject::FindWithTag("MainCamera")) camera = cam->GetComponent<QAVCameraController>();
    bgMusicManager = BGMusicManager::Instance();
}

void Level::Start() {
    levelManager = QAVLevelManager::InstanceQAV();
    QAVGameManager* gameManager = QAVGameManager::InstanceQAV();
    if (gameManager) {
        player = gameManager->PlayerQAV();
        gameManager->UnFreezeCharacter();
        gameManager->canBePaused = true;
        gameManager->canViewData = true;
    }
    QAVInputManager::Instance()->isMap = false;
    if (isGrowlLevelInTheBeginning && levelData) GrowlLevelData();
    // The music manager outlives the level, so OnDestroy stops the music unless other code clears
    // this flag after Start.
    isStopMusicOnDestroy = true;
}

void Level::Reset() {
    if (camera) {
        camera->StopCinematicMode(true);
        camera->StopShake();
    }
    SetTimeScale(1);
    StopLevelSFX();
    GiveFootStepToPlayer();
    // Undoes the hiding done by Update; an obstacle that still reports `isTriggered` gets its
    // predecessor hidden again on the next Update.
    for (SequentialObstacles& s : sequentialObstacles)
        if (s.previousObstacle) s.previousObstacle->SetActive(true);
    isPlayerDead = false;
}

void Level::Update() {
    for (SequentialObstacles& s : sequentialObstacles)
        if (s.obstacle && s.obstacle->isTriggered && s.previousObstacle) s.previousObstacle->SetActive(false);
}

void Level::OnDestroy() {
    if (isStopMusicOnDestroy && bgMusicManager) bgMusicManager->StopMusic(0);
    StopLevelSFX();
    if (camera) camera->StopShake();
}

void Level::onPlayerRespawnInThisCheckpoint(CheckPointBase*, CharacterBehaviour*) { Reset(); }

void Level::KillPlayer() { isPlayerDead = true; }

void Level::SetTimeScale(float scale) {
    Time::SetTimeScale(scale);
    // A scale of 0 leaves both steps as they were: the engine refuses steps of 0.
    if (scale <= 0) return;
    // Both steps follow the scale: at 0.5 the physics step is 0.01 and the maximum 0.5, keeping
    // the same ratio of 50 as at full speed.
    Time::SetMaximumDeltaTime(scale);
    Time::SetFixedDeltaTime(kPhysicsStep * scale);
}

void Level::PlayLevelSFX(const std::string& clipName, float delay) {
    // One level sound plays at a time; the source is kept so that Reset and OnDestroy can stop it.
    StopLevelSFX();
    audioSource = SoundManager::Instance()->Play(clipName, false, delay, SoundManager::kDefault, SoundManager::kDefault,
                                                 gameObject(), false);
}

void Level::PlayLevelSFX(const AudioClip& clip, float delay) {
    StopLevelSFX();
    audioSource = SoundManager::Instance()->Play(clip, false, delay, SoundManager::kDefault, SoundManager::kDefault,
                                                 gameObject(), false);
}

void Level::StopLevelSFX() {
    if (audioSource) audioSource->Stop();
}

void Level::GrowlLevelData() {
    LevelGrowls::Get().Level(levelData);
}

void Level::ChangePlayer(const Template& PlayerTemplate) {
    if (levelManager) levelManager->ChangePlayer(PlayerTemplate, true);
    QAVGameManager* gameManager = QAVGameManager::InstanceQAV();
    // The swap may have replaced the character, so the pointer is fetched again before the
    // footsteps are handed over.
    player = gameManager ? gameManager->PlayerQAV() : nullptr;
    GiveFootStepToPlayer();
}

void Level::GiveFootStepToPlayer() {
    if (!player) return;
    // The default is stored on the character as well, because leaving a footstep zone restores the
    // set from there.
    player->footStepDefault = footStepDefault;
    player->footStep = player->footStepDefault;
}

void Level::Monologue(const std::string& key, float duration) {
    if (CharacterDialogue* d = CharacterDialogue::Instance()) d->Play(key, duration);
}
