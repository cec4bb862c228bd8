#pragma once
#include "gameplay/Level.hpp"

// A short interlude of stage 3 that is watched, not played: the worn-out boy is shown in his
// exhausted animation for a while, then the level hands over to the next one by itself.
class Level3e0 : public Level {
    VOVIV_COMPONENT(Level3e0, Level)
public:
    static constexpr float kInterludeSeconds = 7;

    static void DeclareMessages(MessageBinder<Level3e0>& m) {
        m("SensorGliderBecomeRigidTriggered", &Level3e0::SensorGliderBecomeRigidTriggered);
    }

    void Start() override;
    void Reset() override;

    // The scene's glider sensor has nothing to do here.
    void SensorGliderBecomeRigidTriggered() {}

    Routine StartAnimationCo();
};
