#pragma once
#include "screens/QAVGUI.hpp"

class MenuSelector;
class Modal;
class SoundUI;

// The in-level pause menu: resume, the journal, or leave for the world map after a
// confirmation. The game manager shows and hides it.
class ScreenPause : public QAVGUI {
    VOVIV_COMPONENT(ScreenPause, QAVGUI)
public:
    Ref<MenuSelector> menuSelector;
    Ref<Modal> popupConfirmExit;
    Ref<::SoundUI> soundUI;  // optional

    // Opens on the first entry with the pop-up closed.
    void Show() override;
    void Hide() override;

    void MenuResumeSelected();
    void MenuJournalSelected();
    void MenuExitSelected();
    void PopupConfirmExit_OnProceed();

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<ScreenPause>& m);
};
