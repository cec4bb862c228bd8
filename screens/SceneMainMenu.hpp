#pragma once
#include <string>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"

class MenuSelector;
class Modal;
class ScreenCredits;
class ScreenFader;
class ScreenOptions;

// The title scene: the menu (continue to the save slots, options, credits), an information
// pop-up, a quit confirmation and the title music.
class SceneMainMenu : public Component {
    VOVIV_COMPONENT(SceneMainMenu, Component)
public:
    AudioClip song;
    Ref<ScreenFader> screenFader;
    Ref<MenuSelector> menuSelector;
    Ref<ScreenOptions> screenOptions;
    Ref<ScreenCredits> screenCredits;
    Ref<GameObject> title;
    Ref<GameObject> controlNote, controlNoteApp, controlNoteSwitch;  // not driven at run time
    Ref<GameObject> popupInfo;
    Ref<Modal> popupConfirmExit;
    bool isPopupInfoProgress = false;
    bool isPopupInfoShown = false;
    bool isHalted = false;

    void MenuContinueSelected();
    void MenuOptionsSelected();
    void MenuCreditsSelected();
    void ShowInfo();
    void HideInfo();
    void PopupConfirmExit_OnProceed();

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<SceneMainMenu>& m);

private:
    Routine GotoSceneCo(std::string sceneName, Color faderColor);
    Routine ShowInfoCo();
    Routine HideInfoCo();
    bool subscribed_ = false;
};
