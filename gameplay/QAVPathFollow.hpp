#pragma once
#include "platform/core/Archive.hpp"
#include "platform/kit/MovementPath.hpp"

// Travels a path once it is switched on and reports the last point with
// "QAVPathFollowFinished".
class QAVPathFollow : public PathFollower {
    VOVIV_COMPONENT(QAVPathFollow, PathFollower)
public:
    bool isEnabled = false;
    bool isFinished = false;
    float initialSpeed = 0;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    // Back at the first point, stopped, at the authored speed.
    void Reset();
};
