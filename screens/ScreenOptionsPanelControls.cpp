/*
 * Shows one controller layout at a time behind its own row of tabs. Show picks the first tab from
 * the input device in use; afterwards Update steps on left and right input, and OnClickTab takes a
 * pointer's choice. All of them go through SetTab, which changes layout, text colour and
 * background together. The string `state` remembers the direction last acted on, so a held key
 * moves one tab.
 */
#include "screens/ScreenOptionsPanelControls.hpp"

#include <cmath>

#include "gameplay/QAVControllerManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/LocalizedText.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/UISound.hpp"
#include "state/MathUtil.hpp"

REGISTER_COMPONENT(ScreenOptionsPanelControls);

void ScreenOptionsPanelControls::Fields(Archive& a) {
    QAVGUITabsPanel::Fields(a);
    a("inputAxisThreshold", inputAxisThreshold)("colorTabTextNormal", colorTabTextNormal)(
        "colorTabTextActive", colorTabTextActive)("spriteTabBackgroundNormal", spriteTabBackgroundNormal)(
        "spriteTabBackgroundActive", spriteTabBackgroundActive)("tabTexts", tabTexts)(
        "tabTextBackgrounds", tabTextBackgrounds)("controllers", controllers)("PCControllers", PCControllers)(
        "switchControllers", switchControllers)("captions", captions);
}

void ScreenOptionsPanelControls::DeclareMessages(MessageBinder<ScreenOptionsPanelControls>& m) {
    m("OnClickTab", &ScreenOptionsPanelControls::OnClickTab);
}

void ScreenOptionsPanelControls::OnClickTab(int id) {
    // An index outside the tabs or the tab already open is ignored, without a sound.
    if (id < 0 || id >= int(tabTexts.size()) || id == tabId) return;
    PlayUISound("sfx_ui_click_1");
    SetTab(id);
}

void ScreenOptionsPanelControls::Start() {
    QAVGUITabsPanel::Start();
    if (captions.size() > 0 && captions[0]) captions[0]->SetTerm("UI/gamepad");
    if (captions.size() > 1 && captions[1]) captions[1]->SetTerm("UI/keyboard");
    // These two groups are set once here; SetTab switches only the objects in `controllers`.
    for (auto& o : PCControllers)
        if (o) o->SetActive(true);
    for (auto& o : switchControllers)
        if (o) o->SetActive(false);
}

void ScreenOptionsPanelControls::Show() {
    QAVGUITabsPanel::Show();
    // This local hides the member vector of the same name. With no manager the keyboard tab, 1, is
    // chosen.
    QAVControllerManager* controllers = QAVControllerManager::Instance();
    bool gamepad = controllers && controllers->inputType == QAVControllerManager::InputType::Gamepad;
    SetTab(gamepad ? 0 : 1);
}

void ScreenOptionsPanelControls::Hide() { QAVGUITabsPanel::Hide(); }

void ScreenOptionsPanelControls::SetTab(int id) {
    tabId = id;
    // The loop follows tabTexts, and the other two lists may be shorter or hold empty entries. An
    // `id` that matches no tab leaves all of them in the normal look.
    for (int i = 0; i < int(tabTexts.size()); ++i) {
        const bool on = i == id;
        if (i < int(controllers.size()) && controllers[i]) controllers[i]->SetActive(on);
        if (tabTexts[i]) tabTexts[i]->color = on ? colorTabTextActive : colorTabTextNormal;
        if (i < int(tabTextBackgrounds.size()) && tabTextBackgrounds[i])
            tabTextBackgrounds[i]->sprite = on ? spriteTabBackgroundActive : spriteTabBackgroundNormal;
    }
}

void ScreenOptionsPanelControls::Update() {
    if (!isShown()) return;
    const int count = int(tabTexts.size());
    const float h = Input::GetAxis("Horizontal");
    // The axis counts only beyond the threshold: at 0.1, a reading of -0.05 is ignored and -0.3
    // means left. An arrow key counts regardless of the axis.
    const bool left = (h < 0 && std::fabs(h) > inputAxisThreshold) || Input::GetKey(KeyCode::LeftArrow);
    const bool right = (h > 0 && std::fabs(h) > inputAxisThreshold) || Input::GetKey(KeyCode::RightArrow);
    if (left) {
        if (state != "Left") {
            state = "Left";
            PlayUISound("sfx_ui_click_1");
            // Adding count keeps the sum from going below zero: from tab 0 of 2, (0 + 2 - 1) mod 2
            // = 1, so left wraps to the last tab.
            SetTab(MathUtil::PositiveMod(tabId + count - 1, count));
        }
    } else if (right) {
        if (state != "Right") {
            state = "Right";
            PlayUISound("sfx_ui_click_1");
            SetTab(MathUtil::PositiveMod(tabId + count + 1, count));
        }
    } else {
        // Cleared only when neither direction is held, which arms the next press. Changing
        // straight from left to right still acts, since the stored direction differs.
        state.clear();
    }
}
