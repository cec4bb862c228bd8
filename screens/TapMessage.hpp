#pragma once
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

// A pointer target on an object with a 2D collider: a press sends `message` up the hierarchy
// (or to `target`, when set), with `argument` when `hasArgument` (a row, a tab index). While the screen that owns it is
// hidden, or the menu it sits in is switched off, it takes no press.
class TapMessage : public Component {
    VOVIV_COMPONENT(TapMessage, Component)
public:
    std::string message;
    bool hasArgument = false;
    int argument = 0;
    Ref<GameObject> target;  // optional

    void OnMouseDown();

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<TapMessage>& m);
};
