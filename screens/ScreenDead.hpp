#pragma once
#include <memory>

#include "screens/QAVGUI.hpp"

class LevelData;
class ObstacleData;
class ScreenDeadPanel;
class SpriteRenderer;
class Text;

// The death certificate shown when the last life is lost. Space restarts at the current
// checkpoint once the stamp is down.
class ScreenDead : public QAVGUI {
    VOVIV_COMPONENT(ScreenDead, QAVGUI)
public:
    Ref<Text> ResTx;                 // the advert prompt
    Ref<GameObject> CanvPlactk;      // the touch pad, hidden while the screen shows
    bool gameExit = false;
    Ref<GameObject> VideoUI;
    Ref<GameObject> modeExit;
    Ref<ScreenDeadPanel> panel;
    Ref<GameObject> deadVignette;
    Ref<GameObject> controlNote;
    Ref<GameObject> ExitNote;
    Ref<GameObject> cap;
    Ref<SpriteRenderer> snap;
    bool isActionEnabled = false;

    // Either record may be absent.
    void Show(std::shared_ptr<LevelData> level, std::shared_ptr<ObstacleData> obstacle);
    void Show() override { QAVGUI::Show(); }
    void Hide() override;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void Fields(Archive& a) override;

private:
    Routine ShowRoutine(std::shared_ptr<LevelData> level, std::shared_ptr<ObstacleData> obstacle);
};
