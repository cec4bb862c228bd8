#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/input/Input.hpp"

// Developer aid: a key press stalls the whole game for a while, to try out long frames.
class FrameDropSimulator : public Component {
    VOVIV_COMPONENT(FrameDropSimulator, Component)
public:
    float Seconds = 2;
    KeyCode InputKey = KeyCode::Z;

    void Fields(Archive& a) override { a("Seconds", Seconds)("InputKey", InputKey); }
    void Update() override;
};
