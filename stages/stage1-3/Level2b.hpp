#pragma once
#include "gameplay/Level.hpp"
#include "gameplay/QAVPathFollow.hpp"
#include "hazards/MovingObstacle.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/kit/LevelLimitsBox.hpp"

// The second level of stage 2, inside a pyramid: worms burst out of the sand, a sensor widens
// the playing area and its ambience, and a glider carries the boy along its path to the end.
class Level2b : public Level {
    VOVIV_COMPONENT(Level2b, Level)
public:
    Ref<MovingObstacle> wormUp;
    Ref<MovingObstacle> wormDown;
    Ref<LevelLimitsBox> levelBound1;
    Ref<QAVPathFollow> glider;
    AudioClip ambiencePyramid;
    AudioClip ambiencePyramidWider;
    AudioClip sfxGlider;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level2b>& m) {
        m("SensorBoundTriggered", &Level2b::SensorBoundTriggered)("GliderTriggered", &Level2b::GliderTriggered)(
            "QAVPathFollowFinished", &Level2b::QAVPathFollowFinished);
    }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reset() override;

    void SensorBoundTriggered();
    void GliderTriggered();
    void QAVPathFollowFinished();
    void WormUp_Triggered(Obstacle* obstacle);
    void WormDown_Triggered(Obstacle* obstacle);

    Routine WormUp_TriggeredCo();
    Routine GliderCo();

private:
    // What the enable hook subscribed to, so the disable hook removes exactly that.
    Ref<MovingObstacle> subscribedUp_;
    Ref<MovingObstacle> subscribedDown_;
};
