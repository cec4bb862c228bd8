/*
 * Turns menu entries, which arrive as named messages, into calls on the game manager. Leaving the
 * level takes two steps: the exit entry only opens the pop-up, and the pop-up's OnProceed event
 * then abandons the level and goes to the map. Update works out on each frame whether the menu
 * takes input, from the shown state of the screen and the pop-up, so no method has to give input
 * back when the pop-up closes.
 */
#include "screens/ScreenPause.hpp"

#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/SoundUI.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "screens/MenuSelector.hpp"
#include "screens/Modal.hpp"

REGISTER_COMPONENT(ScreenPause);

void ScreenPause::DeclareMessages(MessageBinder<ScreenPause>& m) {
    m("MenuResumeSelected", &ScreenPause::MenuResumeSelected)("MenuJournalSelected", &ScreenPause::MenuJournalSelected)(
        "MenuExitSelected", &ScreenPause::MenuExitSelected);
}

void ScreenPause::Show() {
    QAVGUI::Show();
    if (soundUI) soundUI->PlaySFX(SoundUI::Audio::UIIn);
    if (menuSelector) {
        menuSelector->isEnabled(true);
        menuSelector->SelectMenu(0);
    }
    if (popupConfirmExit) popupConfirmExit->Hide();
}

void ScreenPause::Hide() { QAVGUI::Hide(); }

void ScreenPause::Start() {
    if (popupConfirmExit) popupConfirmExit->Hide();
}

void ScreenPause::Update() {
    // the pop-up alone takes the arrows and Space while it is open
    if (menuSelector) menuSelector->isEnabled(isShown() && !(popupConfirmExit && popupConfirmExit->isShown()));
}

// Paired with OnDisable, which removes the same object and method. Without the removal, a disable
// and enable cycle would subscribe twice and one confirmation would abandon the level twice.
void ScreenPause::OnEnable() {
    if (popupConfirmExit)
        popupConfirmExit->OnProceed.Add(Delegate<>(this, &ScreenPause::PopupConfirmExit_OnProceed));
}

void ScreenPause::OnDisable() {
    if (popupConfirmExit)
        popupConfirmExit->OnProceed.Remove(Delegate<>(this, &ScreenPause::PopupConfirmExit_OnProceed));
}

void ScreenPause::MenuResumeSelected() {
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->UnPause();
}

void ScreenPause::MenuJournalSelected() {
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->Pause(QAVGameManager::PauseType::Data);
}

void ScreenPause::MenuExitSelected() {
    if (popupConfirmExit) popupConfirmExit->Show();
}

void ScreenPause::PopupConfirmExit_OnProceed() {
    // hidden first, so the menu cannot be used during the fade
    Hide();
    if (QAVLevelManager* lm = QAVLevelManager::InstanceQAV()) {
        lm->AbandonLevel();
        lm->GotoMap();
    }
}

void ScreenPause::Fields(Archive& a) {
    QAVGUI::Fields(a);
    a("menuSelector", menuSelector)("popupConfirmExit", popupConfirmExit)("soundUI", soundUI);
}
