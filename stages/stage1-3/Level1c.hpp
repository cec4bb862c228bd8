#pragma once
#include "gameplay/Level.hpp"
#include "hazards/Obstacle.hpp"
#include "platform/audio/AudioClip.hpp"

class CutScene;
class GameObject;
class LiftZombie;

// The bongo level of stage 1: the boy gets up off the street, the bongo team's leader dashes
// past him and back, and the zombie in the lift has a word with him.
class Level1c : public Level {
    VOVIV_COMPONENT(Level1c, Level)
public:
    static constexpr float kBongoSpeed = 15;               // units per second
    static constexpr float kBongoRunTime = 6.6666665f;     // the float nearest 100/15
    static constexpr float kBongoTurnDistance = 11.5f;     // ahead of the boy
    static constexpr float kRaiseDuration = 2.5f;
    static constexpr float kOpeningWait = 2;

    Ref<GameObject> sensorPropeller;
    Ref<GameObject> bongoLead;
    ObstacleProperties bongoLeadProps;
    ObstacleProperties swtProps;
    ObstacleProperties chatProps;
    AudioClip bgm;
    AudioClip sfxLift;
    Ref<LiftZombie> liftZombro;
    Ref<CutScene> cutSceneZombro;
    bool isFirstTimeCutscene = true;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level1c>& m) {
        m("SensorSWTTriggered", &Level1c::SensorSWTTriggered)("SensorChatTriggered", &Level1c::SensorChatTriggered)(
            "SensorBongoTeamTriggered", &Level1c::SensorBongoTeamTriggered)(
            "SensorZombroTriggered", &Level1c::SensorZombroTriggered);
    }

    void Awake() override;
    void Start() override;
    void Reset() override;
    // No per-frame work, not even the base's sequential obstacles.
    void Update() override {}

    void SensorSWTTriggered();
    void SensorChatTriggered();
    void SensorBongoTeamTriggered();
    void SensorZombroTriggered();

    Routine StartAnimationCo();
    Routine BongoTeam_Moving();
    Routine CutSceneZombroCo();

private:
};
