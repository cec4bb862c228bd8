#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"

// A wall clock: hour and minute stay as set, the second hand ticks once a second.
class AnalogClock : public Component {
    VOVIV_COMPONENT(AnalogClock, Component)
public:
    Ref<GameObject> hourHand, minuteHand, secondHand;
    int hour = 0;
    int minute = 0;
    int second = 0;  // drawn on first start

    void Fields(Archive& a) override;
    void Start() override;
    void UpdateView();

private:
    Routine Tick();
};
