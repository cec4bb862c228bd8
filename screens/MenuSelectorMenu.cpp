/*
 * Draws one menu entry as selected or not and sends its handler name upward when touched. The
 * owning MenuSelector drives Select and Deselect, while the touch paths go through Activate, which
 * traces first and then sends.
 */
#include "screens/MenuSelectorMenu.hpp"

#include "edition/UtliData.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/MenuSelector.hpp"

REGISTER_COMPONENT(MenuSelectorMenu);

namespace {
void SetActive(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void MenuSelectorMenu::DeclareMessages(MessageBinder<MenuSelectorMenu>& m) {
    m("OnStartGame", &MenuSelectorMenu::OnStartGame)("OnSelectMe", &MenuSelectorMenu::OnSelectMe)(
        "OnMouseDown", &MenuSelectorMenu::OnMouseDown);
}

void MenuSelectorMenu::Awake() {
    _isSelected = false;
    // Keeps the text's starting color, which Deselect puts back.
    if (text) initialTextColor = text->color;
    SetActive(selectedVisual, false);
    SetActive(deselectedVisual, true);
}

void MenuSelectorMenu::Select() {
    // MenuSelector::SelectMenu calls Select or Deselect on each entry at every change, so repeats
    // must return early.
    if (_isSelected) return;
    if (text) text->color = selectedTextColor;
    SetActive(selectedVisual, true);
    SetActive(deselectedVisual, false);
    _isSelected = true;
}

void MenuSelectorMenu::Deselect() {
    if (!_isSelected) return;
    if (text) text->color = initialTextColor;
    SetActive(selectedVisual, false);
    SetActive(deselectedVisual, true);
    _isSelected = false;
}

void MenuSelectorMenu::Activate(const char* how) {
    // Traced before sending, so the event precedes whatever the handler does. An empty handler
    // name is traced too but sends nothing.
    TraceMenu(*this, transform().GetSiblingIndex(), functionHandlerName, how);
    if (!functionHandlerName.empty()) SendMessageUpwards(functionHandlerName);
}

void MenuSelectorMenu::OnStartGame() { Activate("touch"); }

void MenuSelectorMenu::OnSelectMe() {
    // The sibling index serves as the index into the selector's list, so the entries must be
    // ordered in the hierarchy as they are in `menus`.
    SendMessageUpwards("SelectMenu", transform().GetSiblingIndex());
    Activate("touch");
}

void MenuSelectorMenu::OnMouseDown() {
    if (SingletonPlain<UtliData>::Instance().IsonPhyUI()) return;
    // A menu its screen switched off (a pop-up has the input) takes no taps either: the
    // press was meant for what is in front.
    if (MenuSelector* menu = gameObject()->GetComponentInParent<MenuSelector>(); menu && !menu->isEnabled()) return;
    // Activates without selecting, so the selector's current entry stays as it was.
    Activate("tap");
}

void MenuSelectorMenu::Fields(Archive& a) {
    a("functionHandlerName", functionHandlerName)("text", text)("selectedTextColor", selectedTextColor)(
        "selectedVisual", selectedVisual)("deselectedVisual", deselectedVisual);
}
