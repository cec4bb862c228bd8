#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"

// A fan that spins at one rate drawn when the scene starts.
class ExhaustFan : public Component {
    VOVIV_COMPONENT(ExhaustFan, Component)
public:
    Ref<GameObject> fan;  // the child named "fan", taken on first start
    float speedMin = 100;
    float speedMax = 1500;
    float speed = 0;  // degrees per second, drawn on first start

    void Fields(Archive& a) override { a("speedMin", speedMin)("speedMax", speedMax); }
    void Start() override;
    void Update() override;
};
