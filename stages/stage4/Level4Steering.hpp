#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"

class Level4;

// Desktop steering of the floating stage: the arrow keys, WASD and the gamepad's stick (or the
// virtual axes) go to the level's SetAxis, and the dash keys (left Shift, and J, which the
// gamepad's A button presses) to its SetDash. It writes only while its own input is in use, so
// the touch controls can drive the same entry points when the keys rest.
class Level4Steering : public Component {
    VOVIV_COMPONENT(Level4Steering, Component)
public:
    Ref<Level4> level;  // found in the scene when not set

    void Fields(Archive& a) override { a("level", level); }
    // Before the level's own frame, which reads the axes.
    int ExecutionOrder() const override { return -110; }
    void Start() override;
    void Update() override;

private:
    float sentX_ = 0, sentY_ = 0;
    bool sentDash_ = false;
};
