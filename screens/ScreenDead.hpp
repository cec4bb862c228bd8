#pragma once
#include <memory>

#include "screens/QAVGUI.hpp"

class LevelData;
class QAVCameraController;
class QAVPlayerBounds;
class ObstacleData;
class ScreenDeadPanel;
class SpriteRenderer;
class Text;

// The death certificate shown when the last life is lost. Space restarts at the current
// checkpoint once the stamp is down; the arrows and Return choose Revive or Leave, and in
// their pop-ups Escape goes back.
class ScreenDead : public QAVGUI {
    VOVIV_COMPONENT(ScreenDead, QAVGUI)
public:
    Ref<Text> ResTx;                 // the advert prompt
    Ref<QAVPlayerBounds> ralab;      // the player's bounds clamp, found on the first decline
    Ref<QAVCameraController> Qavcam;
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

    // The buttons of the screen's touch interface.
    void OnClickReplay();
    void VideoNoExit();
    void VideoYes();
    void VideoNo();
    void ExitMain();
    void ExitGameMain();
    void PopupConfirmExit_OnProceed();
    void raldenvoid();
    // The advert's reward: three lives and a continue from the current checkpoint, with the
    // level's aid where it has one.
    void GameVideoPlay();
    // The level's first bounds again, for camera and player.
    void ResGameMain();

    // The term of the advert prompt in `scene`.
    static std::string PromptFor(const std::string& scene);

    void Start() override;
    // Before the menus on it, so its Space stays the restart and Return picks an entry.
    int ExecutionOrder() const override { return -10; }
    void Update() override;
    void OnDisable() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<ScreenDead>& m);

private:
    Routine ShowRoutine(std::shared_ptr<LevelData> level, std::shared_ptr<ObstacleData> obstacle);
};
