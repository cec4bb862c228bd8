#pragma once
#include <vector>

#include "gameplay/Level.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Template.hpp"

class AmbienceRotator;
class Animator;
class CutScene;
class LevelLimitsBox;
class QAVCheckPoint;

// Level 5e: the boy comes with wings through a chain of areas whose bounds the sensors
// switch; halfway he loses the wings and walks on; at Vuravi's door the reaper talks, the
// boy walks to the door by himself, and the special action ends the level.
class Level5eX : public Level {
    VOVIV_COMPONENT(Level5eX, Level)
public:
    static constexpr float kZoom = 5.4f;
    static constexpr float kZoomWide = 8.1f;

    bool nextBool = false;  // the door exit is armed
    Ref<LevelLimitsBox> levelBound0;
    Ref<LevelLimitsBox> levelBound1a, levelBound1b;
    Ref<LevelLimitsBox> levelBound2a, levelBound2b;
    Ref<LevelLimitsBox> levelBound3;
    Ref<LevelLimitsBox> levelBound4;
    Ref<LevelLimitsBox> levelBoundSecret;
    Ref<QAVCheckPoint> checkPoint2b;
    Ref<QAVCheckPoint> checkPointEz5, checkPointEz6;
    Ref<GameObject> faceboxes;
    Template VovivWalkPrefab;
    Ref<CutScene> cutSceneGrim;
    Ref<GameObject> controlNote;
    Ref<Animator> vuravisDoor;  // bool "isOpen"
    Ref<GameObject> vovivOpenDoor;
    Ref<GameObject> effectVovivChanged;
    Ref<Animator> vovivWings;  // bool "isFading"; the current player's "VovivWings"
    float vovivChangedDuration = 4;
    Ref<GameObject> endCollider;
    AudioClip bgmVuravisRoomPre;
    AudioClip bgmVuravisRoom;
    std::vector<Ref<AmbienceRotator>> ambiences;
    AudioClip sfxLevelBegin;
    AudioClip sfxVuravisDoor;
    Ref<GameObject> screenStart;
    Ref<GameObject> startCollider;
    Ref<GameObject> sensorPropeller;
    float screenStartDuration = 4.5f;
    bool isFirstTimeCutscene = true;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level5eX>& m) {
        m("SensorChangeVovivTouched", &Level5eX::SensorChangeVovivTouched)(
            "SensorChangeLevelBound1aTouched", &Level5eX::SensorChangeLevelBound1aTouched)(
            "SensorChangeLevelBound1bTouched", &Level5eX::SensorChangeLevelBound1bTouched)(
            "SensorChangeLevelBound2aTouched", &Level5eX::SensorChangeLevelBound2aTouched)(
            "SensorChangeLevelBound2bTouched", &Level5eX::SensorChangeLevelBound2bTouched)(
            "SensorChangeLevelBound3Touched", &Level5eX::SensorChangeLevelBound3Touched)(
            "SensorCutSceneGrimTriggered", &Level5eX::SensorCutSceneGrimTriggered)(
            "SensorOpenDoorTriggered", &Level5eX::SensorOpenDoorTriggered)(
            "SensorToSecretRoomTouched", &Level5eX::SensorToSecretRoomTouched)(
            "SensorFromSecretRoomTouched", &Level5eX::SensorFromSecretRoomTouched)(
            "NextLenveScene", &Level5eX::NextLenveScene);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Reset() override;

    void SensorChangeVovivTouched();
    void SensorChangeLevelBound1aTouched();
    void SensorChangeLevelBound1bTouched();
    void SensorChangeLevelBound2aTouched();
    void SensorChangeLevelBound2bTouched();
    void SensorChangeLevelBound3Touched();
    void SensorCutSceneGrimTriggered();
    void SensorOpenDoorTriggered();
    void SensorToSecretRoomTouched();
    void SensorFromSecretRoomTouched();
    void NextLenveScene();
    void ActionCallback();
    void Resvoid();

    Routine StartAnimationCo();
    Routine ChangeVovivCo();
    Routine CutSceneGrimCo();
    Routine CutSceneVovivWalkCo();
    Routine CutsceneOpenDoorCo();

private:
    LevelLimitsBox* CurrentBounds() const;
    float CurrentZoom() const;
    // An ambience bed faded in at the music volume.
    void FadeInAmbience(size_t index);
    bool Grounded() const;
};
