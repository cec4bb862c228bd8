#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"

// A notification panel that waits off screen and slides in and out along its local x.
class Growl : public Component {
    VOVIV_COMPONENT(Growl, Component)
public:
    enum class Position { Left = 0, Right = 1 };
    Position position = Position::Left;
    float hideMargin = 5;

    float HiddenX() const { return position == Position::Left ? -hideMargin : hideMargin; }
    virtual void Show();
    virtual void Hide();

    void Start() override;
    void Fields(Archive& a) override;
};
