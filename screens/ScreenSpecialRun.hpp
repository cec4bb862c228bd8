#pragma once
#include <vector>

#include "screens/QAVGUITabs.hpp"
#include "screens/QAVGUITabsPanel.hpp"

class Button;
class MenuSelector;
class SpriteRenderer;
class TextMesh;

// The special-runs screen of the world map: panel 0 the speed runs, panel 1 the reality run.
class ScreenSpecialRun : public QAVGUITabs {
    VOVIV_COMPONENT(ScreenSpecialRun, QAVGUITabs)
public:
    void Show() override;
    void Hide() override { QAVGUI::Hide(); }
    void Update() override;
};

// One act's row of the speed-run panel.
class ScreenSpecialRunPanelSpeedRunMenu : public Component {
    VOVIV_COMPONENT(ScreenSpecialRunPanelSpeedRunMenu, Component)
public:
    Ref<TextMesh> textAct;
    Ref<TextMesh> textPlaytime;
    Ref<TextMesh> textDeath;
    Ref<SpriteRenderer> iconAchievement;
    void Fields(Archive& a) override;
};

// Speed runs: a row and a menu entry per beaten act.
class ScreenSpecialRunPanelSpeedRun : public QAVGUITabsPanel {
    VOVIV_COMPONENT(ScreenSpecialRunPanelSpeedRun, QAVGUITabsPanel)
public:
    static constexpr int kActs = 5;
    Ref<MenuSelector> menuSelector;
    std::vector<Ref<ScreenSpecialRunPanelSpeedRunMenu>> rows;
    std::vector<int> entryStages;  // the stage index of each remaining menu entry

    void Show() override;
    void MenuPlaySpeedRunSelected();
    void Awake() override {}
    void OnEnable() override {}
    void OnDisable() override {}
    void Update() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<ScreenSpecialRunPanelSpeedRun>& m) {
        m("MenuPlaySpeedRunSelected", &ScreenSpecialRunPanelSpeedRun::MenuPlaySpeedRunSelected);
    }

private:
    bool entriesTaken_ = false;
};

// The reality run: locked until the game is completed.
class ScreenSpecialRunPanelRealityRun : public QAVGUITabsPanel {
    VOVIV_COMPONENT(ScreenSpecialRunPanelRealityRun, QAVGUITabsPanel)
public:
    Ref<MenuSelector> menuSelector;
    Ref<GameObject> lockedPanel;
    Ref<GameObject> unlockedPanel;
    Ref<TextMesh> textPlaytime;
    Ref<SpriteRenderer> stampCompleted;

    void Show() override;
    void MenuPlayRealityRunSelected();
    void Awake() override {}
    void OnEnable() override {}
    void OnDisable() override {}
    void Update() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<ScreenSpecialRunPanelRealityRun>& m) {
        m("MenuPlayRealityRunSelected", &ScreenSpecialRunPanelRealityRun::MenuPlayRealityRunSelected);
    }
};

// Touch buttons of the speed-run entries: each follows the visibility of its marker object.
class ScreenRunUIColler : public Component {
    VOVIV_COMPONENT(ScreenRunUIColler, Component)
public:
    Ref<MenuSelector> menus;
    std::vector<Ref<GameObject>> SprieGa;
    std::vector<Ref<Button>> btnGa;
    static ScreenRunUIColler* instance() { return instance_.get(); }

    void Onint();
    void Awake() override { instance_ = this; }
    void Start() override;
    void OnEnable() override { Onint(); }
    void Fields(Archive& a) override;

private:
    static inline Ref<ScreenRunUIColler> instance_;
};
