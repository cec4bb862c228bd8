/*
 * Moves a focus index over a list of buttons and clicks them from the keyboard, but just while
 * HasKeys lets this menu read input. HasKeys is worked out afresh from what is active, with the
 * shared modals_ list telling it of modal menus. Enabling or disabling one menu redraws the focus
 * of the others at once, so a modal menu must change that list before it calls the base OnEnable
 * or OnDisable.
 */
#include "screens/ButtonMenu.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Button.hpp"
#include "screens/MenuInput.hpp"
#include "screens/MenuSelector.hpp"

REGISTER_COMPONENT(ButtonMenu);
REGISTER_COMPONENT(ModalButtonMenu);

// A modal menu blocks neither itself nor a menu inside it. With a null asker, one active modal is
// enough to return true.
bool ButtonMenu::ModalUp(const Component* asker) {
    for (const Ref<ButtonMenu>& r : modals_) {
        ButtonMenu* m = r.get();
        if (!m || !m->isActiveAndEnabled()) continue;
        if (!asker || (asker != m && !asker->transform().IsChildOf(&m->transform()))) return true;
    }
    return false;
}

void ModalButtonMenu::OnEnable() {
    // Clears dead handles and an earlier entry for this menu, so it stands in the list once.
    std::erase_if(modals_, [this](const Ref<ButtonMenu>& r) { return !r || r.get() == this; });
    modals_.push_back(Ref<ButtonMenu>(this));
    ButtonMenu::OnEnable();
}

void ModalButtonMenu::OnDisable() {
    std::erase_if(modals_, [this](const Ref<ButtonMenu>& r) { return !r || r.get() == this; });
    ButtonMenu::OnDisable();
}

// Null entries and indices out of range count as not pressable, so callers can pass `current`
// unchecked.
bool ButtonMenu::Pressable(int i) const {
    return i >= 0 && i < static_cast<int>(buttons.size()) && buttons[i] && buttons[i]->IsInteractable();
}

Button* ButtonMenu::focusedButton() const {
    return current >= 0 && current < static_cast<int>(buttons.size()) ? buttons[current].get() : nullptr;
}

bool ButtonMenu::HasKeys() const {
    if (!isActiveAndEnabled() || ModalUp(this)) return false;
    for (const Ref<GameObject>& over : waitWhile)
        if (over && over->activeInHierarchy()) return false;
    // An active menu deeper in the tree takes the keys even when it has no buttons.
    for (ButtonMenu* inner : gameObject()->GetComponentsInChildren<ButtonMenu>())
        if (inner != this && inner->isActiveAndEnabled()) return false;
    return true;
}

void ButtonMenu::ShowFocus(bool on) {
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
        if (buttons[i]) buttons[i]->SetFocused(on && i == current);
}

// An index out of range leaves `current` alone but still redraws the focus. A button that can't be
// pressed is accepted here; Update then steps on from it.
void ButtonMenu::Focus(int index) {
    if (index >= 0 && index < static_cast<int>(buttons.size())) current = index;
    ShowFocus(HasKeys());
}

// To the next button that can be pressed, wrapping; stays put when there is none.
void ButtonMenu::Step(int direction) {
    const int n = static_cast<int>(buttons.size());
    for (int k = 1; k <= n; ++k) {
        // The second modulo lifts a negative remainder: with 3 buttons, current 0 and direction
        // -1, k = 1 gives (-1 + 3) % 3 = 2. The last k comes back to `current` itself.
        int i = ((current + direction * k) % n + n) % n;
        if (Pressable(i)) {
            current = i;
            return;
        }
    }
}

void ButtonMenu::OnEnable() {
    if (!Pressable(current) && !buttons.empty()) Step(1);
    for (ButtonMenu* other : FindObjectsOfType<ButtonMenu>())
        if (other != this) other->ShowFocus(other->HasKeys());
    ShowFocus(HasKeys());
}

void ButtonMenu::OnDisable() {
    ShowFocus(false);
    // The menu under it has the keys again in this same frame.
    for (ButtonMenu* other : FindObjectsOfType<ButtonMenu>())
        if (other != this) other->ShowFocus(other->HasKeys());
}

void ButtonMenu::Update() {
    // With an empty list nothing is read, `cancelButton` included.
    if (buttons.empty()) return;
    const bool keys = HasKeys();
    ShowFocus(keys);
    if (!keys) return;
    if (!Pressable(current)) Step(1);
    const bool back = MenuInput::KeyDown(KeyCode::UpArrow) || MenuInput::KeyDown(KeyCode::LeftArrow) ||
                      (Input::GetKey(KeyCode::LeftShift) && MenuInput::KeyDown(KeyCode::Tab));
    // Shift+Tab also satisfies the plain Tab test, so `back` has to rule out `next`.
    const bool next = !back && (MenuInput::KeyDown(KeyCode::DownArrow) || MenuInput::KeyDown(KeyCode::RightArrow) ||
                                MenuInput::KeyDown(KeyCode::Tab));
    if (back || next) {
        Step(back ? -1 : 1);
        ShowFocus(true);
    }
    // Cancel is tried before OK and returns, so one update clicks at most one button.
    if (cancelButton && cancelButton->IsInteractable() && MenuInput::ButtonDown("Cancel")) {
        TraceMenu(*this, -1, cancelButton->gameObject()->name, "key");
        cancelButton->Click();
        return;
    }
    if (MenuInput::KeyDown(KeyCode::Space) || MenuInput::ButtonDown("OK")) {
        if (Button* b = focusedButton(); b && b->IsInteractable()) {
            TraceMenu(*this, current, b->gameObject()->name, "key");
            b->Click();
        }
    }
}

void ButtonMenu::Fields(Archive& a) { a("buttons", buttons)("cancelButton", cancelButton)("waitWhile", waitWhile)("current", current); }
