#pragma once
#include "platform/core/Component.hpp"

class SceneEnding;
enum class StoryModeType;

// Touch buttons on the menus and results screens call these adapters, and each does what the
// keys would: it sends the screen's handler message up the hierarchy, selects an entry of the
// menu selector on its own object, posts a journal event or sets the results screen's axis.

// Journal list and grid: the arrows as dispatcher events.
class UIData : public Component {
    VOVIV_COMPONENT(UIData, Component)
public:
    void OnDownLeft();
    void OnDownRight();
    void OnDownUp();
    void OnDownDown();
    void OnUpMove();
    static void DeclareMessages(MessageBinder<UIData>& m);
};

// Results screens: the arrows as the screen's axis, OK as its stamp.
class UIEnding : public Component {
    VOVIV_COMPONENT(UIEnding, Component)
public:
    Ref<SceneEnding> _sceneCtrl;  // the scene's results screen when not set

    void OnDownLeft() { SetAxis(-1, 0); }
    void OnDownRight() { SetAxis(1, 0); }
    void OnDownUp() { SetAxis(0, 1); }
    void OnDownDown() { SetAxis(0, -1); }
    void OnUpMove() { SetAxis(0, 0); }
    void OnClickOK();
    void Start() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<UIEnding>& m);

private:
    void SetAxis(float x, float y);
};

// The save-detail screen: message first, then the entry.
class UILoadGame : public Component {
    VOVIV_COMPONENT(UILoadGame, Component)
public:
    void OnClickContinue();
    void OnClickStory();
    void OnClickOption();
    void OnClickDelete();
    // The screen's own buttons carry the delete confirmation.
    void OnClickAgreeDelete() {}
    void OnClickCancelDelete() {}
    void OnClosePanel();
    static void DeclareMessages(MessageBinder<UILoadGame>& m);

private:
    void Select(int index);
};

// The new-game screen: the entry first, through "SelectMenu" on its own object, then the message.
class UINewGame : public Component {
    VOVIV_COMPONENT(UINewGame, Component)
public:
    void OnClickPlay();
    void OnClickStory();
    void OnClickOption();
    void OnClickClose();
    static void DeclareMessages(MessageBinder<UINewGame>& m);
};

// The options panel: a step per tap; clamping is the panel's.
class UISettingCtrl : public Component {
    VOVIV_COMPONENT(UISettingCtrl, Component)
public:
    static constexpr float kVolumeStep = 0.1f;

    void OnClickNextLanguage();
    void OnClickPrevLanguage();
    void OnClickNextResolution();
    void OnClickPrevResolution();
    void OnClickNextQuality();
    void OnClickPrevQuality();
    void OnClickNextBGM();
    void OnClickPrevBGM();
    void OnClickNextVFX();
    void OnClickPrevVFX();
    void OnClickClosePanel();
    void OnChangeVsync(bool isOn);
    // The edition has no full-screen switch: only a log line.
    void OnChangeFullScreen(bool isOn);
    static void DeclareMessages(MessageBinder<UISettingCtrl>& m);
};

// The story-mode choice: the mode up, the entry, then a refresh of the map's mode icons.
class UIStory : public Component {
    VOVIV_COMPONENT(UIStory, Component)
public:
    void OnClickFull();
    void OnClickGoldFish();
    void OnClickFair();
    static void DeclareMessages(MessageBinder<UIStory>& m);

private:
    void Choose(StoryModeType mode, int index);
};

// A tap target in the save-slot scene: back, unless the pointer is over the interface.
class BackSelectSave : public Component {
    VOVIV_COMPONENT(BackSelectSave, Component)
public:
    void OnMouseDown();
    static void DeclareMessages(MessageBinder<BackSelectSave>& m);
};
