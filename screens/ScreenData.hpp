#pragma once
#include "screens/QAVGUITabs.hpp"

// A marker component of the journal's scene content; it has no behaviour.
class ScreenDataAchievements : public Component {
    VOVIV_COMPONENT(ScreenDataAchievements, Component)
};

// The journal: achievements, mementos, memos, obstacles and statistics of the current save,
// one tab each. Opened by the game manager's journal pause and on the world map.
class ScreenData : public QAVGUITabs {
    VOVIV_COMPONENT(ScreenData, QAVGUITabs)
public:
    bool hideOnButtonCancel = false;  // the world map closes the journal on Escape

    // Page arrows beside each panel's scroll bar.
    static constexpr const char* kPageArrow = "UI/Up";

    void Show() override;
    void Hide() override;
    void OnClickClose();
    void OnClickClosenew() {}
    void InstanUP();

    void Start() override;
    void Update() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<ScreenData>& m);

private:
    void SaveReadMarks();
};
