#pragma once
#include "gameplay/Level.hpp"
#include "platform/audio/AudioClip.hpp"

class CharacterGrim;
class CutScene;
class GameObject;
class GliderSystem;
class QAVSensor;

// A level of stage 3 in three moments: the boy raises himself from the ground, a glider ride
// starts once he has landed on the glider's platform, and the reaper talks to him in two
// conversations that leave the level's memo. It plays no music of its own.
class Level3e : public Level {
    VOVIV_COMPONENT(Level3e, Level)
public:
    static constexpr const char* kMemo = "level3e";
    // Grounded below this height the boy missed the glider's platform.
    static constexpr float kGliderLowestY = -1;

    Ref<GliderSystem> glider;
    Ref<GameObject> gliderRigidPlatform;
    Ref<QAVSensor> sensorGlider;
    bool isGliderActivated = false;
    AudioClip sfxGlider;
    Ref<CutScene> cutSceneGrim1;
    Ref<CutScene> cutSceneGrim2;
    Ref<CharacterGrim> grimReaper;
    bool isFirstTimeCutscene = true;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level3e>& m) {
        m("SensorGliderBecomeRigidTriggered", &Level3e::SensorGliderBecomeRigidTriggered)(
            "SensorCutsceneGrimTriggered", &Level3e::SensorCutsceneGrimTriggered)(
            "QAVPathFollowFinished", &Level3e::QAVPathFollowFinished);
    }

    void Awake() override;
    void Reset() override;

    void SensorGliderBecomeRigidTriggered();
    void SensorCutsceneGrimTriggered();
    void QAVPathFollowFinished();

    Routine StartAnimationCo();
    Routine StartGliderCo();
    Routine CutSceneGrimCo();
};
