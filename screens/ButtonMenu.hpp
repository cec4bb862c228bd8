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
    // Whether this menu has the keys now (active, no inner menu is, no modal one is up).
    bool HasKeys() const;
    // Whether a modal menu other than `asker`'s own is up: every other menu waits.
    static bool ModalUp(const Component* asker = nullptr);
    void Focus(int index);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(Archive& a) override;

protected:
    // By handle: one destroyed without being disabled (a torn-down engine) counts as gone.
    static inline std::vector<Ref<ButtonMenu>> modals_;

private:
    bool Pressable(int i) const;
    void Step(int direction);
    void ShowFocus(bool on);
};

// A question over everything (the host's exit question): while it is up every other menu
// waits, and it reads the keys before them, so a press it takes is gone for the game below.
class ModalButtonMenu : public ButtonMenu {
    VOVIV_COMPONENT(ModalButtonMenu, ButtonMenu)
public:
    int ExecutionOrder() const override { return -1000; }
    void OnEnable() override;
    void OnDisable() override;
};
