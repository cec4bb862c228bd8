#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gameplay/FootStep.hpp"
#include "hazards/Obstacle.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Routine.hpp"
#include "platform/core/Template.hpp"
#include "platform/kit/IRespawnListener.hpp"
#include "state/ContentRecord.hpp"
#include "state/LevelData.hpp"

class AmbienceRotator;
class AudioSource;
class BGMusicManager;
class QAVCameraController;
class QAVFinishLevel;
class QAVLevelManager;
class VovivCharacter;

// Base of every level script. It sits next to the level manager, is reset at the first spawn
// and at every respawn, and gives the scripts slow motion, one level sound effect, sequential
// obstacles, the title growl and swapping the player object.
class Level : public Component, public IRespawnListener {
    VOVIV_COMPONENT(Level, Component)
public:
    WaitForFixedUpdate delayFixedUpdate;  // yielded by scripts' per-step routines
    Ref<QAVFinishLevel> levelEnd;
    Ref<AmbienceRotator> ambienceRotator;
    std::shared_ptr<LevelData> levelData;
    FootStep footStepDefault;
    std::vector<SequentialObstacles> sequentialObstacles;
    float startFaderDuration = 2;
    Color startFaderColor = Color::black();
    std::vector<Ref<AudioSource>> BGMs;
    Ref<AudioSource> audioSource;  // the level sound effect playing
    Ref<QAVCameraController> camera;
    Ref<QAVLevelManager> levelManager;
    Ref<VovivCharacter> player;
    bool isStopMusicOnDestroy = true;
    Ref<BGMusicManager> bgMusicManager;
    bool isPlayerDead = false;
    bool isGrowlLevelInTheBeginning = true;
    bool isFirstTime = true;

    void Fields(Archive& a) override;
    // The first start comes before the level manager's, which spawns the player and so
    // calls Reset: scripts may read in Reset what their first start set up.
    int ExecutionOrder() const override { return -100; }

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    virtual void Reset();
    void Update() override;
    void onPlayerRespawnInThisCheckpoint(CheckPointBase* checkpoint, CharacterBehaviour* player) override;
    virtual void KillPlayer();

    // Slow motion: the time scale, the largest frame step and the physics step together.
    void SetTimeScale(float scale);
    void PlayLevelSFX(const std::string& clipName, float delay);
    // The boy's balloon line or mark for `duration` seconds (nothing without a balloon).
    void Monologue(const std::string& key, float duration);
    void PlayLevelSFX(const AudioClip& clip, float delay);
    void StopLevelSFX();
    void GrowlLevelData();
    void ChangePlayer(const Template& PlayerTemplate);

private:
    void GiveFootStepToPlayer();
};
