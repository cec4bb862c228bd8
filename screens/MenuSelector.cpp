/*
 * Steps a selection through a list of entries and sends the chosen entry's handler name up the
 * hierarchy. Update turns held directions into single steps through Step, which goes through
 * SelectMenu; confirming, by key or touch, ends in Activate. currentMenuIndex is shared by all of
 * these and outlives disabling, so enabling the menu again restores the earlier selection.
 */
#include "screens/MenuSelector.hpp"

#include "gameplay/SoundUI.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/input/Input.hpp"
#include "screens/ButtonMenu.hpp"
#include "screens/MenuInput.hpp"
#include "screens/MenuSelectorMenu.hpp"
#include "screens/QAVGUI.hpp"
#include "screens/UISound.hpp"
#include "state/MathUtil.hpp"

REGISTER_COMPONENT(MenuSelector);

// The screen name comes from the QAVGUI above the component, or from the component's own object
// when there is none.
void TraceMenu(const Component& from, int entry, const std::string& handler, const char* how) {
    if (!Trace::Enabled()) return;
    const QAVGUI* screen = from.GetComponentInParent<QAVGUI>();
    Trace::Event("menu")
        .Str("screen", screen ? screen->gameObject()->name : from.gameObject()->name)
        .Int("entry", entry)
        .Str("handler", handler)
        .Str("by", how);
}

// These names are reached by string: an entry's OnSelectMe, for one, sends "SelectMenu" with its
// index.
void MenuSelector::DeclareMessages(MessageBinder<MenuSelector>& m) {
    m("SelectMenu", &MenuSelector::SelectMenu)("OnStartGame", &MenuSelector::OnStartGame)(
        "RemoveMenuAt", &MenuSelector::RemoveMenuAt);
}

// Update asks this on each enabled frame, so toldEmpty_ keeps the warning to one per menu.
bool MenuSelector::HasEntries() {
    if (!menus.empty()) return true;
    if (!toldEmpty_) {
        toldEmpty_ = true;
        Debug::LogWarning(Describe() + ": a menu without entries");
    }
    return false;
}

// Setting the value it already has does nothing, so callers such as Modal::Update may repeat it
// every frame without reselecting. Disabling deselects the entries but leaves currentMenuIndex
// alone.
void MenuSelector::isEnabled(bool value) {
    if (value != _isEnabled) {
        if (value) {
            _isEnabled = true;  // stored first, so a change handler reads the menu as enabled
            SelectMenu(currentMenuIndex);
        } else {
            for (auto& m : menus)
                if (m) m->Deselect();
        }
    }
    _isEnabled = value;
}

// The index is clamped, so stepping past either end stays on the end entry. The change handler is
// sent even when the selection ends up where it was.
void MenuSelector::SelectMenu(int index) {
    if (!HasEntries()) return;
    currentMenuIndex = MathUtil::ClampIndex(index, int(menus.size()));
    for (int i = 0; i < int(menus.size()); ++i) {
        if (!menus[i]) continue;
        if (i == currentMenuIndex)
            menus[i]->Select();
        else
            menus[i]->Deselect();
    }
    if (!onChangeHandlerName.empty()) SendMessageUpwards(onChangeHandlerName);
}

// A negative index means there is nothing to activate. A null entry still plays the sound and is
// traced with an empty handler, but sends nothing.
void MenuSelector::Activate(const char* how) {
    const int index = MathUtil::ClampIndex(currentMenuIndex, int(menus.size()));
    if (index < 0) return;
    PlayUISound(soundUI.get(), SoundUI::Audio::Click2, "sfx_ui_click_2");
    MenuSelectorMenu* entry = menus[index].get();
    const std::string handler = entry ? entry->functionHandlerName : std::string();
    TraceMenu(*this, index, handler, how);
    if (!handler.empty()) SendMessageUpwards(handler);
}

void MenuSelector::OnStartGame(int index) {
    if (!HasEntries()) return;
    currentMenuIndex = index;
    SelectMenu(index);
    PlayUISound("sfx_ui_click_1");
    Activate("touch");
}

void MenuSelector::RemoveMenuAt(int index) {
    if (index < 0 || index >= int(menus.size())) {
        Debug::LogWarning(Describe() + ": no entry " + std::to_string(index) + " to remove");
        return;
    }
    if (menus[index]) menus[index]->gameObject()->SetActive(false);
    // Later entries move down one: removing entry 1 of three turns old entry 2 into entry 1. The
    // selection then goes back to the first entry, since the old index may no longer fit.
    menus.erase(menus.begin() + index);
    SelectMenu(0);
}

void MenuSelector::Start() {
    state.clear();
    SelectMenu(currentMenuIndex);
}

// A held direction arrives here every frame with the same edge and is dropped; Update clears state
// on release, which allows the next step.
void MenuSelector::Step(const char* edge, int delta) {
    if (state == edge) return;
    state = edge;
    SelectMenu(currentMenuIndex + delta);
    PlayUISound(soundUI.get(), SoundUI::Audio::Click1, "sfx_ui_click_1");
    TraceMenu(*this, currentMenuIndex, onChangeHandlerName, edge);
}

void MenuSelector::Update() {
    if (!_isEnabled || ButtonMenu::ModalUp(this)) return;  // a question over everything has the keys
    // A single entry needs no navigation but can still be confirmed below.
    if (menus.size() >= 2) {
        const bool vertical = axis == Axis::Vertical;
        // Horizontal is negated so that positive means "previous" on both axes: a left push of
        // -0.5 becomes 0.5, passes the 0.1 default threshold and steps by -1 as "Up".
        const float v = vertical ? Input::GetAxis("Vertical") : -Input::GetAxis("Horizontal");
        const bool previous = (v > 0 && v > inputAxisThreshold) ||
                              (vertical ? Input::GetKey(KeyCode::UpArrow) : Input::GetKey(KeyCode::LeftArrow));
        const bool next = (v < 0 && -v > inputAxisThreshold) ||
                          (vertical ? Input::GetKey(KeyCode::DownArrow) : Input::GetKey(KeyCode::RightArrow));
        if (previous)
            Step("Up", -1);
        else if (next)
            Step("Down", 1);
        else
            state.clear();
    }
    // Return ("OK") confirms as Space does; a screen that took the Space first keeps it.
    if (HasEntries() && (MenuInput::KeyDown(KeyCode::Space) || MenuInput::ButtonDown("OK"))) Activate("key");
}

void MenuSelector::Fields(Archive& a) {
    a("axis", axis)("inputAxisThreshold", inputAxisThreshold)("menus", menus)("onChangeHandlerName",
                                                                               onChangeHandlerName)(
        "currentMenuIndex", currentMenuIndex)("soundUI", soundUI);
}
