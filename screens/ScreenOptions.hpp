#pragma once
#include "screens/QAVGUITabs.hpp"
#include "screens/QAVGUITabsPanel.hpp"

// The options screen: a settings panel and a controls panel behind tabs.
class ScreenOptions : public QAVGUITabs {
    VOVIV_COMPONENT(ScreenOptions, QAVGUITabs)
public:
    void Show() override;
    void OnClosePanel();

    void Start() override;
    void Update() override;
    static void DeclareMessages(MessageBinder<ScreenOptions>& m);
};

// A plain panel of the options screen.
class ScreenOptionsPanel : public QAVGUITabsPanel {
    VOVIV_COMPONENT(ScreenOptionsPanel, QAVGUITabsPanel)
};
