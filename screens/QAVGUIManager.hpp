#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Template.hpp"

class GUIControl;
class QAVGUIGame;
class ScreenDead;
class ScreenPause;
class ScreenData;
class ScreenGrowl;
class ScreenIdle;
class GUICinematics;

// The level's interface: builds its screens from templates on creation and publishes itself,
// so the level runtime and the level scripts reach every screen through `Instance()`.
class QAVGUIManager : public Component {
    VOVIV_COMPONENT(QAVGUIManager, Component)
public:
    // The scene's manager; empty once its scene has ended.
    static QAVGUIManager* Instance() { return _instance.get(); }

    Template QAVGUIGameTemplate;
    Template GUICinematicsTemplate;
    Template screenPauseTemplate;
    Template screenDeadTemplate;
    Template screenDataTemplate;
    Template screenGrowlTemplate;
    Template screenIdleTemplate;

    Ref<ScreenDead> screenDead;
    Ref<ScreenPause> screenPause;
    Ref<ScreenData> screenData;
    Ref<ScreenGrowl> screenGrowl;
    Ref<QAVGUIGame> GUI;
    Ref<::GUICinematics> GUICinematics;
    Ref<ScreenIdle> screenIdle;
    Ref<::GUIControl> GUIControl;  // the scene's control-hint panel; set in the scene

    void Awake() override;
    void OnDestroy() override;
    void Fields(Archive& a) override;

private:
    static inline Ref<QAVGUIManager> _instance;
};
