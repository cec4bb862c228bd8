/*
 * Declares a level component driven from outside by named messages: DeclareMessages ties each
 * sensor string to a handler, while scripted sequences are declared as coroutines returning
 * Routine. Scene objects are held through Ref, and obstacle settings and audio clips are held by
 * value as part of the level.
 */
#pragma once
#include "gameplay/Level.hpp"
#include "hazards/Obstacle.hpp"
#include "platform/audio/AudioClip.hpp"

// Forward declarations are enough because these types appear below only inside Ref or as a pointer
// parameter. Code that reaches into one of them has to include its full header.
class CharacterGrim;
class CutScene;
class GameObject;
class LiftZombie;

// The first level of stage 1: a single jump, the reaper's gift of the double jump, a lift ride
// and a crashing helicopter that ends the level.
class Level1a : public Level {
    VOVIV_COMPONENT(Level1a, Level)
public:
    static constexpr const char* kTalentDoubleJump = "doublejump";
    static constexpr const char* kMemoFirst = "level1a1";
    static constexpr const char* kMemoSecond = "level1a2";

    Ref<GameObject> helicopter;
    ObstacleProperties helicopterProps;
    ObstacleProperties liftProps;
    ObstacleProperties liftConfusedProps;
    AudioClip bgm;
    AudioClip sfxHelicopterCrash;
    AudioClip sfxLift;
    Ref<LiftZombie> liftZombro;
    Ref<CutScene> cutSceneDoubleJump;
    Ref<CutScene> cutSceneDoubleJump2;
    Ref<CutScene> cutSceneZombro;
    Ref<CharacterGrim> grimReaper;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level1a>& m) {
        // The strings are lookup keys that the compiler does not check against the method names.
        // Renaming a handler without its string still builds, so keep the two in step by hand.
        m("SensorCutSceneDoubleJumpTriggered", &Level1a::SensorCutSceneDoubleJumpTriggered)(
            "SensorLiftTriggered", &Level1a::SensorLiftTriggered)(
            "SensorLiftConfusedTriggered", &Level1a::SensorLiftConfusedTriggered)(
            "SensorLiftExitTriggered", &Level1a::SensorLiftExitTriggered)(
            "SensorZombroTriggered", &Level1a::SensorZombroTriggered)(
            "SensorHelicopterTriggered", &Level1a::SensorHelicopterTriggered);
    }

    void Awake() override;
    void Start() override;
    void Reset() override;
    void KillPlayer() override;

    void SensorCutSceneDoubleJumpTriggered();
    void SensorLiftTriggered();
    void SensorLiftConfusedTriggered();
    void SensorLiftExitTriggered();
    void SensorZombroTriggered();
    void SensorHelicopterTriggered();
    // Ignores its argument and changes no state.
    void OnCutSceneDoubleJumpStop(CutScene*) {}
    void VovivPowerup_Complete() {}

    Routine CutSceneDoubleJumpCo();
    Routine CutSceneDoubleJump2Co();
    Routine CutSceneZombroCo();
    Routine Helicopter_Action();

    // True while the double-jump sequence runs: a second pass does not start it again.
    bool isDoubleJumpSequenceRunning = false;

private:
};
