#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"

class ObstacleBloodSplatBehaviour;

// The collider part of an obstacle: a character running into its trigger leaves blood and
// sends "ObjectTouched" up to the obstacle, which must be there to receive it.
class ObstacleObject : public Component {
    VOVIV_COMPONENT(ObstacleObject, Component)
public:
    Ref<ObstacleBloodSplatBehaviour> bloodSplat;
    bool isContinuousChecking = false;

    void Fields(Archive& a) override { a("isContinuousChecking", isContinuousChecking); }

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    // Clears the obstacle's blood.
    void Reset();

protected:
    void Touch(Collider2D* other);
};
