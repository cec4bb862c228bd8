#pragma once
#include <functional>

#include "platform/core/Component.hpp"
#include "platform/core/Delegate.hpp"

// A click target on an object with a 2D collider: a pointer press on the collider runs every
// action added with Init, in the order added.
class UI_AchieveMouse : public Component {
    VOVIV_COMPONENT(UI_AchieveMouse, Component)
public:
    Event<> myEvent;

    void Init(std::function<void()> action) { myEvent.Add(Delegate<>(std::move(action))); }
    void OnMouseDown() { myEvent.Invoke(); }

    static void DeclareMessages(MessageBinder<UI_AchieveMouse>& m) { m("OnMouseDown", &UI_AchieveMouse::OnMouseDown); }
};
