#pragma once
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

class Button;

// Keyboard and pad play for a panel of interface buttons: the arrows and Tab move the focus
// over the buttons that can be pressed, Space or Return ("OK") presses the focused one, and
// Escape ("Cancel") presses `cancelButton` when there is one. While a button menu below this
// object is active it has the keys and this one waits, as it does while one of `waitWhile`
// (a pop-up over it) is active.
class ButtonMenu : public Component {
    VOVIV_COMPONENT(ButtonMenu, Component)
public:
    std::vector<Ref<Button>> buttons;  // in focus order
    Ref<Button> cancelButton;          // optional
    std::vector<Ref<GameObject>> waitWhile;
    int current = 0;

    Button* focusedButton() const;
    // Whether this menu has the keys now (active, and no inner menu is).
    bool HasKeys() const;
    void Focus(int index);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(Archive& a) override;

private:
    bool Pressable(int i) const;
    void Step(int direction);
    void ShowFocus(bool on);
};
