#pragma once
#include <string>

#include "hazards/Obstacle.hpp"
#include "platform/audio/AudioClip.hpp"

// Bobs its collider part between its parent's origin and `bound` below it until triggered from
// the right side, then plunges it. The part is a direct child of the obstacle.
class TypeXObstacle : public Obstacle {
    VOVIV_COMPONENT(TypeXObstacle, Obstacle)
public:
    bool isPositiveDirection = true;  // attack a player below the part (else above)
    float speed = 3;
    float attackSpeed = 25;
    float bound = 3.5f;
    std::string SFXAttack;
    AudioClip SFXAttackClip;
    bool isAttacking = false;

    void Fields(Archive& a) override {
        Obstacle::Fields(a);
        a("isPositiveDirection", isPositiveDirection)("speed", speed)("attackSpeed", attackSpeed)("bound", bound)(
            "SFXAttack", SFXAttack)("SFXAttackClip", SFXAttackClip);
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void Reset() override;
    void SensorTriggered() override;

private:
    void TakeStartPose();
    Vector3 initialLocalPosition_;
    bool poseTaken_ = false;
};
