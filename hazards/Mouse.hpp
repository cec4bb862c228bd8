#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

class Animator;

// A mouse that runs back and forth near its home, resting between runs.
class Mouse : public Component {
    VOVIV_COMPONENT(Mouse, Component)
public:
    float speed = 3.5f;  // replaced on first start
    float maxDistance = 10;
    Vector3 initialPosition;  // taken on first start
    int direction = 1;
    Ref<Animator> animator;
    bool isRunning = false;

    void Fields(Archive& a) override { a("speed", speed)("maxDistance", maxDistance); }
    void Start() override;

private:
    Routine Running();
};
