#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

class CharacterBehaviour;
class Level4;
// Scene references left unset are found in the scene at first start.
class PlayVirtualJoy;
class SceneMap;

// The on-screen play controls: they steer the floating boy of stage 4 through Level4's
// SetAxis and SetDash, and walk the boy on the world map, easing every axis at `_speed`
// units a second. Each offers an option button that opens the pause screen.
namespace TouchControls {
// Moves `value` toward `target` by at most `step`.
float MoveToward(float value, float target, float step);
// The option button: pauses (or resumes) when the game may be paused and the level's camera
// is not in a cinematic; otherwise nothing.
void OnClickOption();
}  // namespace TouchControls

// The stage-4 stick: the knob's axis, eased, into the level script; a dash button.
class JoyStick3D : public Component {
    VOVIV_COMPONENT(JoyStick3D, Component)
public:
    enum class Direct { None = 0, Move = 1 };
    Ref<PlayVirtualJoy> js;
    float _axisX = 0, _axisY = 0;
    float _speed = 3;
    float joyx = 0, joyy = 0;
    Ref<Level4> _ctrl;
    Direct _direct = Direct::None;

    void OnJoyStickBegin(Vector2 vec);
    void OnJoyStickMove(Vector2 vec);
    void OnJoyStickEnd();
    void OnDash();
    void OnStopDash();
    void OnClickOption() { TouchControls::OnClickOption(); }

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<JoyStick3D>& m);

private:
    void Subscribe(bool on);
    bool subscribed_ = false;
};

// The stage-4 arrow layout: four direction buttons, a dash and an option button. A direction
// eases one axis; the other keeps its value until every arrow is released.
class UILevel4a : public Component {
    VOVIV_COMPONENT(UILevel4a, Component)
public:
    enum class Direct { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };
    Ref<Level4> _ctrl;
    float _axisX = 0, _axisY = 0;
    float _speed = 3;
    Direct _direct = Direct::None;

    void OnDownLeft() { _direct = Direct::Left; }
    void OnDownRight() { _direct = Direct::Right; }
    void OnDownUp() { _direct = Direct::Up; }
    void OnDownDown() { _direct = Direct::Down; }
    void OnStopMove() { _direct = Direct::None; }
    void OnDash();
    void OnStopDash();
    void OnClickOption() { TouchControls::OnClickOption(); }

    void Start() override;
    void OnEnable() override { _direct = Direct::None; }
    void OnDisable() override;
    void Update() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<UILevel4a>& m);
};

// The world map's touch controls: arrows walk the boy (a key or stick on "Horizontal" wins),
// jump, select the stage he stands on (behind a rewarded video in narrative mode) and options.
class UIPlayerCtrlMap : public Component {
    VOVIV_COMPONENT(UIPlayerCtrlMap, Component)
public:
    enum class Direct { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };
    static constexpr float kSpeed = 3;
    Ref<SceneMap> sceneMap;
    Direct _direct = Direct::None;
    float _axisX = 0, _axisY = 0;
    Ref<GameObject> Gatips;
    // The buttons: out of the way while one of the map's screens, the pause screen or the
    // journal is up.
    Ref<GameObject> pad;

    void OnDownLeft() { _direct = Direct::Left; }
    void OnDownRight() { _direct = Direct::Right; }
    void OnDownUp() { _direct = Direct::Up; }
    void OnDownDown() { _direct = Direct::Down; }
    void OnUpMove() { _direct = Direct::None; }
    void OnDownJump();
    void OnUpJump();
    void OnSelectLevel();
    void OnseleveSonmGame();
    void videoYes();
    void videoNO();
    void OnClickOption() { TouchControls::OnClickOption(); }

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<UIPlayerCtrlMap>& m);

private:
    CharacterBehaviour* Player() const;
    void Rewarded();
};

// Keeps a touch pad's buttons out of the way while the game stands still (the pause screen,
// the journal, an offer that stops time): they hide, and what they held is let go.
class TouchPadShown : public Component {
    VOVIV_COMPONENT(TouchPadShown, Component)
public:
    Ref<GameObject> pad;

    void Update() override;
    void Fields(Archive& a) override;
};
