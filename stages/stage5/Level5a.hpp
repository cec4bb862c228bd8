#pragma once
#include "gameplay/Level.hpp"
#include "platform/audio/AudioClip.hpp"

class Animator;
class GameObject;
class LevelLimitsBox;

// The first level of stage 5: the boy turns into his raging form (a puppet rises through four
// states while the camera shakes harder), runs through the burning streets, and ends in slow
// motion, sliding right while time runs down step by step.
class Level5a : public Level {
    VOVIV_COMPONENT(Level5a, Level)
public:
    static constexpr const char* kMemo = "level5a";
    static constexpr float kEndingSpeed = 12;
    static constexpr float kEndingSlowdown = 0.95f;
    static constexpr float kEndingSlowest = 0.3f;
    static constexpr float kEndingSlide = 10;

    Ref<LevelLimitsBox> levelBound4;
    Ref<GameObject> narrativeModeHelperPlatform;
    Ref<GameObject> vovivRage;
    Ref<GameObject> vovivRageFootEffect;
    Ref<Animator> vovivRageAnimator;
    AudioClip SFXHenshin;
    AudioClip SFXHenshinEnd;
    AudioClip bgm;
    bool isFirstTimeCutscene = true;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level5a>& m) {
        m("SensorChangeLevelBound4Touched", &Level5a::SensorChangeLevelBound4Touched)(
            "SensorEndingTriggered", &Level5a::SensorEndingTriggered)(
            "SensorEndingStopCameraTriggered", &Level5a::SensorEndingStopCameraTriggered)(
            "SensorEndingEndTriggered", &Level5a::SensorEndingEndTriggered);
    }

    void Awake() override;
    void Start() override;
    void Reset() override;

    void SensorChangeLevelBound4Touched();
    void SensorEndingTriggered();
    void SensorEndingStopCameraTriggered();
    void SensorEndingEndTriggered();

    Routine StartAnimationCo();
    Routine CinematicEndingCo();
};
