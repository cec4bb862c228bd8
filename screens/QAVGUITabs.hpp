#pragma once
#include <vector>

#include "screens/QAVGUI.hpp"

class LocalizedText;
class QAVGUITabsPanel;
class SoundUI;

// A screen with a row of tabs, one panel per tab (journal, options, special runs). Tab and
// Shift+Tab step through the panels with wrap-around; Escape resumes the game.
class QAVGUITabs : public QAVGUI {
    VOVIV_COMPONENT(QAVGUITabs, QAVGUI)
public:
    std::vector<Ref<QAVGUITabsPanel>> panels;
    int currentPanelIndex = -1;
    Ref<GameObject> tabSelected;
    Ref<LocalizedText> tabSelectedText;
    Ref<SoundUI> soundUI;  // optional

    // The selected tab's marker stays within this local x range.
    static constexpr float kMarkerMinX = -4.17f;
    static constexpr float kMarkerMaxX = 4.4f;

    void ChangePanel(int index);
    void Show() override;

    // Touch handlers.
    void TabUi(int id);
    void OnClickChangeTab();
    void OnClickGui();

    void Update() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<QAVGUITabs>& m);

protected:
    // Whether the screen has panels to step through; logs once when it has none.
    bool HasPanels();
    void PlayTabChange();

private:
    bool toldNoPanels_ = false;
};
