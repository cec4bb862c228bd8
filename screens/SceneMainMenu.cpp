/*
 * Drives the title screen as a small state machine over its overlays. Start puts every overlay in
 * its closed state, and Update then works out each frame whether the menu may take input from
 * which overlays are shown. Menu entries arrive as messages bound by name in DeclareMessages; they
 * open an overlay or start GotoSceneCo, which covers the screen and requests the next scene. Once
 * isHalted is set nothing here clears it, so a departure is final.
 */
#include "screens/SceneMainMenu.hpp"

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/SceneRequest.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/tween/NamedTween.hpp"
#include "screens/MenuInput.hpp"
#include "screens/MenuSelector.hpp"
#include "screens/Modal.hpp"
#include "screens/SceneFlow.hpp"
#include "screens/ScreenCredits.hpp"
#include "screens/ScreenFader.hpp"
#include "screens/ScreenOptions.hpp"
#include "state/GameConfig.hpp"
#include "state/Globals.hpp"

REGISTER_COMPONENT(SceneMainMenu);

void SceneMainMenu::Fields(Archive& a) {
    a("song", song)("screenFader", screenFader)("menuSelector", menuSelector)("screenOptions", screenOptions)(
        "screenCredits", screenCredits)("title", title)("controlNote", controlNote)("controlNoteApp", controlNoteApp)(
        "controlNoteSwitch", controlNoteSwitch)("popupInfo", popupInfo)("popupConfirmExit", popupConfirmExit);
}

// The strings are what senders use, so renaming a method leaves its message working, while
// changing a string cuts off whoever sends it.
void SceneMainMenu::DeclareMessages(MessageBinder<SceneMainMenu>& m) {
    m("MenuContinueSelected", &SceneMainMenu::MenuContinueSelected)("MenuOptionsSelected",
                                                                     &SceneMainMenu::MenuOptionsSelected)(
        "MenuCreditsSelected", &SceneMainMenu::MenuCreditsSelected)("ShowInfo", &SceneMainMenu::ShowInfo)(
        "HideInfo", &SceneMainMenu::HideInfo);
}

void SceneMainMenu::OnEnable() {
    // The flag keeps one subscription per enable. Without a confirmation pop-up it stays false and
    // OnDisable has nothing to remove.
    if (popupConfirmExit && !subscribed_) {
        popupConfirmExit->OnProceed.Add(Delegate<>(this, &SceneMainMenu::PopupConfirmExit_OnProceed));
        subscribed_ = true;
    }
}

void SceneMainMenu::OnDisable() {
    if (popupConfirmExit && subscribed_)
        popupConfirmExit->OnProceed.Remove(Delegate<>(this, &SceneMainMenu::PopupConfirmExit_OnProceed));
    subscribed_ = false;
}

void SceneMainMenu::Start() {
    if (GameConfig* config = GameConfig::Instance()) config->Init();
    Time::SetTimeScale(1);
    // The menu always uncovers from white, whatever colour the hand-over used.
    if (screenFader) screenFader->FadeOut(2.5f, Color::white());
    if (title) {
        // The title rises into place from one unit below its set height: at y = 3 it starts at 2
        // and eases back to 3.
        float y = title->transform().localPosition.y;
        NamedTween::MoveFrom(title.get(), {{"time", 1.f}, {"y", y - 1}, {"easetype", std::string("easeOutBack")}});
    }
    if (popupInfo) popupInfo->SetActive(false);
    if (screenOptions) screenOptions->Hide();
    if (screenCredits) screenCredits->Hide();
    if (popupConfirmExit) {
        // Switched on first, so a pop-up stored inactive in the scene is active when Hide closes
        // it.
        popupConfirmExit->gameObject()->SetActive(true);
        popupConfirmExit->Hide();
    }
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(song, 1, 1, 2);
}

void SceneMainMenu::Update() {
    bool optionsShown = screenOptions && screenOptions->isShown();
    bool creditsShown = screenCredits && screenCredits->isShown();
    bool quitShown = popupConfirmExit && popupConfirmExit->isShown();
    bool enabled = !optionsShown && !creditsShown && !isPopupInfoShown && !quitShown && !isHalted;
    // This runs before the isHalted return below, so the selector is also switched off once a
    // departure has begun. Comparing first means the setter is called just on a change.
    if (menuSelector && menuSelector->isEnabled() != enabled) menuSelector->isEnabled(enabled);
    if (isHalted) return;
    // The scene's own controls: Escape asks to quit; any key closes the information pop-up.
    if (enabled && popupConfirmExit && MenuInput::KeyDown(KeyCode::Escape)) {
        // Opening the confirmation and closing the information pop-up are branches of one test, so
        // a single Escape press cannot do both.
        popupConfirmExit->Show();
    } else if (isPopupInfoShown && !isPopupInfoProgress &&
               (MenuInput::KeyDown(KeyCode::Escape) || MenuInput::KeyDown(KeyCode::Space))) {
        HideInfo();
    }
}

void SceneMainMenu::MenuContinueSelected() {
    if (isHalted) return;
    StartCoroutine("GotoSceneCo", GotoSceneCo("SceneSelectSave", Color::white()));
}

void SceneMainMenu::MenuOptionsSelected() {
    if (!isHalted && screenOptions) screenOptions->Show();
}

void SceneMainMenu::MenuCreditsSelected() {
    if (!isHalted && screenCredits) screenCredits->Show();
}

void SceneMainMenu::ShowInfo() {
    if (isHalted || !popupInfo) return;
    // While this is true Update ignores the closing keys; ShowInfoCo clears it when the 0.3 second
    // fade is over.
    isPopupInfoProgress = true;
    isPopupInfoShown = true;
    // A close still fading out would switch the pop-up off under the new one.
    StopCoroutine("HideInfoCo");
    StartCoroutine("ShowInfoCo", ShowInfoCo());
}

void SceneMainMenu::HideInfo() {
    if (!popupInfo) return;
    isPopupInfoProgress = true;
    // Cleared at once rather than after the fade, so the menu takes input again while the pop-up
    // is still fading out.
    isPopupInfoShown = false;
    StartCoroutine("HideInfoCo", HideInfoCo());
}

Routine SceneMainMenu::ShowInfoCo() {
    popupInfo->SetActive(true);
    NamedTween::FadeTo(popupInfo.get(), {{"alpha", 1.f}, {"time", 0.3f}});
    co_await WaitForSeconds{0.3f};
    isPopupInfoProgress = false;
}

Routine SceneMainMenu::HideInfoCo() {
    NamedTween::FadeTo(popupInfo.get(), {{"alpha", 0.f}, {"time", 0.3f}});
    co_await WaitForSeconds{0.3f};
    // Switched off after the wait, which is as long as the fade; doing it earlier would cut the
    // fade short.
    popupInfo->SetActive(false);
    isPopupInfoProgress = false;
}

void SceneMainMenu::PopupConfirmExit_OnProceed() { Application::Quit(); }

// The name is taken by value because the routine outlives its caller's arguments across the wait.
// isHalted goes up before that wait, so a second selection is turned away, and the request is sent
// when the 0.5 second fade has covered the screen.
Routine SceneMainMenu::GotoSceneCo(std::string sceneName, Color faderColor) {
    isHalted = true;
    if (screenFader) screenFader->FadeIn(0.5f, faderColor);
    Globals::lastFaderColor = faderColor;
    co_await WaitForSeconds{0.5f};
    SceneRequest{sceneName, "SceneLoadingBlank", faderColor}.Send();
}
