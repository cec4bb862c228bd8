#pragma once
#include "gameplay/Level.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Math.hpp"

class AudioSource;
class CutScene;
class GameObject;
class LevelLimitsBox;

// The cave river of stage 5: the boy gets up at every reset and the reaper walks with him,
// hovering above and lagging by a speed that grows with the distance. Halfway the backdrop
// widens while the reaper glides off; after their talk the boy walks on by himself until he
// lets go, and the special action (or its on-screen control) ends the level.
class Level5f : public Level {
    VOVIV_COMPONENT(Level5f, Level)
public:
    static constexpr const char* kMemoFollower = "level5f1";
    static constexpr const char* kMemoLetGo = "level5f2";
    static constexpr float kZoom = 5.4f;
    static constexpr float kWideZoom = 10.8f;
    static constexpr float kGlideX = 81, kGlideY = 3.69f;

    bool nextBool = false;
    float vovivRaiseDuration = 4.3f;
    Ref<LevelLimitsBox> levelBound1;
    Ref<CutScene> cutSceneGrim;
    Ref<GameObject> grim;
    Ref<GameObject> controlNote;
    Ref<AudioSource> ambienceCaveRiver;
    AudioClip ambienceGrimChat;
    bool isGrimFollowing = false;
    float grimDistanceY = 2.8f;
    float grimDistanceMin = 2;
    float grimDistanceMax = 4;
    float grimMaxSpeed = 1.5f;
    float grimSpeedTarget = 0;
    float distance = 0;
    Vector2 playerPosition;
    Vector2 position;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level5f>& m) {
        m("SensorChangeBackgroundTriggered", &Level5f::SensorChangeBackgroundTriggered)(
            "SensorCutsceneGrimTriggered", &Level5f::SensorCutsceneGrimTriggered)(
            "SensorLetGoTriggered", &Level5f::SensorLetGoTriggered)("GrimMoveComplete", &Level5f::GrimMoveComplete)(
            "NextLenveScene", &Level5f::NextLenveScene);
        m.Routine("CutSceneVovivWalkCo", &Level5f::CutSceneVovivWalkCo);
    }

    void Awake() override;
    void Start() override;
    void Reset() override;
    void Update() override;
    // Leaving the scene any other way while the exit is armed must not leave J bound.
    void OnDestroy() override;

    void SensorChangeBackgroundTriggered();
    void SensorCutsceneGrimTriggered();
    void SensorLetGoTriggered();
    void GrimMoveComplete();
    void NextLenveScene();
    void ActionCallback();

    Routine StartAnimationCo();
    Routine ChangeBackgroundCo();
    Routine CutSceneGrimCo();
    Routine CutSceneVovivWalkCo();
    Routine CutsceneLetGoCo();

private:
    Routine WaitGrounded();
};
