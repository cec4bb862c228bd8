#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"

// A condition of an effect object, on the effect's own object: it shows or hides the effect.
class BaseEffectObjectEvent : public Component {
    VOVIV_COMPONENT(BaseEffectObjectEvent, Component)
public:
    enum class EventType { Show = 0, Hide = 1 };

    EventType type = EventType::Show;

    void Fields(Archive& a) override { a("type", type); }
    virtual bool IsSatisfied() { return false; }
};
