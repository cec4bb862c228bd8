/*
 * Turns touches into eased axis values: JoyStick3D and UILevel4a feed Level4, UIPlayerCtrlMap
 * feeds the map's player character. The direction and stick callbacks just record what is held;
 * the Update methods move the axes toward it with MoveToward and pass them on. Dash, jump and
 * stage selection act at once instead. While a pause or journal screen is up, UIPlayerCtrlMap and
 * TouchPadShown hide their buttons and let go of what was held.
 */
#include "edition/TouchControls.hpp"

#include <algorithm>
#include <cmath>

#include "edition/PlayVirtualJoy.hpp"
#include "edition/UtliData.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "screens/QAVGUIManager.hpp"
#include "screens/SceneMap.hpp"
#include "screens/ScreenData.hpp"
#include "screens/ScreenPause.hpp"
#include "screens/SceneMapStage.hpp"
#include "stages/stage4/Level4.hpp"
#include "state/Globals.hpp"

REGISTER_COMPONENT(JoyStick3D);
REGISTER_COMPONENT(UILevel4a);
REGISTER_COMPONENT(UIPlayerCtrlMap);
REGISTER_COMPONENT(TouchPadShown);

float TouchControls::MoveToward(float value, float target, float step) {
    // Landing on the target within the last step prevents overshoot: with step 0.05 toward 1, 0.5
    // becomes 0.55, while 0.97 goes straight to 1.
    if (std::abs(target - value) <= step) return target;
    return value + (target > value ? step : -step);
}

namespace {
// The pause screen or the journal of the scene's interface.
bool GuiScreenUp() {
    QAVGUIManager* gui = QAVGUIManager::Instance();
    auto shown = [](QAVGUI* s) { return s && s->isShown(); };
    // With no interface manager, or neither screen present, the answer is false.
    return gui && (shown(gui->screenData.get()) || shown(gui->screenPause.get()));
}
}  // namespace

void TouchControls::OnClickOption() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (!gm || !gm->canBePaused) return;
    // No level manager (the world map) reads as no cinematic.
    QAVLevelManager* lm = QAVLevelManager::InstanceQAV();
    if (lm && lm->cameraQAV && lm->cameraQAV->isCinematicMode) return;
    gm->Pause(QAVGameManager::PauseType::Pause);
}

// JoyStick3D

void JoyStick3D::Fields(Archive& a) { a("js", js)("_ctrl", _ctrl); }

void JoyStick3D::DeclareMessages(MessageBinder<JoyStick3D>& m) {
    m("OnDash", &JoyStick3D::OnDash)("OnStopDash", &JoyStick3D::OnStopDash)("OnClickOption", &JoyStick3D::OnClickOption)(
        "OnJoyStickEnd", &JoyStick3D::OnJoyStickEnd);
}

void JoyStick3D::Start() {
    _speed = 3;
    if (!_ctrl) _ctrl = FindObjectOfType<Level4>();
    // js is not searched for as _ctrl is: if it is unset, Subscribe does nothing and no stick
    // events arrive here.
    Subscribe(true);
}

void JoyStick3D::OnDestroy() { Subscribe(false); }

void JoyStick3D::Subscribe(bool on) {
    PlayVirtualJoy* stick = js.get();
    // The flag keeps the handlers from being added twice, or removed when they were not added.
    if (!stick || on == subscribed_) return;
    subscribed_ = on;
    // Removal is given freshly built delegates, so it relies on Delegate matching by object and
    // method.
    Delegate<Vector2> begin(this, &JoyStick3D::OnJoyStickBegin), move(this, &JoyStick3D::OnJoyStickMove);
    Delegate<> end(this, &JoyStick3D::OnJoyStickEnd);
    if (on) {
        stick->OnJoyStickTouchBegin.Add(begin);
        stick->OnJoyStickTouchMove.Add(move);
        stick->OnJoyStickTouchEnd.Add(end);
    } else {
        stick->OnJoyStickTouchBegin.Remove(begin);
        stick->OnJoyStickTouchMove.Remove(move);
        stick->OnJoyStickTouchEnd.Remove(end);
    }
}

void JoyStick3D::OnJoyStickBegin(Vector2 vec) {
    Debug::Log("开始触摸虚拟摇杆");
    _direct = Direct::Move;
    // A new touch steers toward where it went down, not where the last one was let go.
    joyx = vec.x;
    joyy = vec.y;
}

void JoyStick3D::OnJoyStickMove(Vector2 vec) {
    joyx = vec.x;
    joyy = vec.y;
}

void JoyStick3D::OnJoyStickEnd() {
    // joyx and joyy keep their last values; Update ignores them once the state is None and eases
    // toward 0.
    _direct = Direct::None;
    Debug::Log("触摸移动摇杆结束");
}

void JoyStick3D::OnDash() {
    if (_ctrl) _ctrl->SetDash(true);
}

void JoyStick3D::OnStopDash() {
    if (_ctrl) _ctrl->SetDash(false);
}

void JoyStick3D::Update() {
    // At speed 3 an axis needs a third of a second from 0 to 1. Each axis eases separately: toward
    // (1, 0.3), y arrives after 0.1 s, when x is also only at 0.3.
    const float step = _speed * Time::deltaTime();
    const bool held = _direct == Direct::Move;
    _axisX = TouchControls::MoveToward(_axisX, held ? joyx : 0, step);
    _axisY = TouchControls::MoveToward(_axisY, held ? joyy : 0, step);
    if (_ctrl) _ctrl->SetAxis(_axisX, _axisY);
}

void JoyStick3D::OnDisable() { _axisX = _axisY = 0; }

// UILevel4a

namespace {
// One frame of the arrow table: a direction eases its own axis, the other is kept; no
// direction eases both back to 0.
template <class D>
void EaseArrows(D direct, float& x, float& y, float step) {
    // The two arrow classes have separate Direct enums with the same names, hence the template.
    // Holding Right until x is 1 and then Up leaves x at 1 while y climbs, so the movement turns
    // diagonal. Going from Right to Left at speed 3 takes x from 1 to -1 in two thirds of a
    // second.
    switch (direct) {
        case D::None:
            x = TouchControls::MoveToward(x, 0, step);
            y = TouchControls::MoveToward(y, 0, step);
            break;
        case D::Left: x = TouchControls::MoveToward(x, -1, step); break;
        case D::Right: x = TouchControls::MoveToward(x, 1, step); break;
        case D::Up: y = TouchControls::MoveToward(y, 1, step); break;
        case D::Down: y = TouchControls::MoveToward(y, -1, step); break;
    }
}
}  // namespace

void UILevel4a::Fields(Archive& a) { a("_ctrl", _ctrl); }

void UILevel4a::DeclareMessages(MessageBinder<UILevel4a>& m) {
    m("OnDownLeft", &UILevel4a::OnDownLeft)("OnDownRight", &UILevel4a::OnDownRight)("OnDownUp", &UILevel4a::OnDownUp)(
        "OnDownDown", &UILevel4a::OnDownDown)("OnStopMove", &UILevel4a::OnStopMove)("OnDash", &UILevel4a::OnDash)(
        "OnStopDash", &UILevel4a::OnStopDash)("OnClickOption", &UILevel4a::OnClickOption);
}

void UILevel4a::Start() {
    _speed = 3;
    if (!_ctrl) _ctrl = FindObjectOfType<Level4>();
}

void UILevel4a::OnDash() {
    if (_ctrl) _ctrl->SetDash(true);
}

void UILevel4a::OnStopDash() {
    if (_ctrl) _ctrl->SetDash(false);
}

void UILevel4a::OnDisable() {
    _axisX = _axisY = 0;
    _direct = Direct::None;
}

void UILevel4a::Update() {
    EaseArrows(_direct, _axisX, _axisY, _speed * Time::deltaTime());
    if (_ctrl) _ctrl->SetAxis(_axisX, _axisY);
}

// UIPlayerCtrlMap

void UIPlayerCtrlMap::Fields(Archive& a) { a("sceneMap", sceneMap)("Gatips", Gatips)("pad", pad); }

void UIPlayerCtrlMap::DeclareMessages(MessageBinder<UIPlayerCtrlMap>& m) {
    m("OnDownLeft", &UIPlayerCtrlMap::OnDownLeft)("OnDownRight", &UIPlayerCtrlMap::OnDownRight)(
        "OnDownUp", &UIPlayerCtrlMap::OnDownUp)("OnDownDown", &UIPlayerCtrlMap::OnDownDown)(
        "OnUpMove", &UIPlayerCtrlMap::OnUpMove)("OnDownJump", &UIPlayerCtrlMap::OnDownJump)(
        "OnUpJump", &UIPlayerCtrlMap::OnUpJump)("OnSelectLevel", &UIPlayerCtrlMap::OnSelectLevel)(
        "videoYes", &UIPlayerCtrlMap::videoYes)("videoNO", &UIPlayerCtrlMap::videoNO)(
        "OnClickOption", &UIPlayerCtrlMap::OnClickOption);
}

CharacterBehaviour* UIPlayerCtrlMap::Player() const {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    // Looked up on every call, so a replaced player is picked up; null without a manager.
    return gm ? gm->Player.get() : nullptr;
}

void UIPlayerCtrlMap::Start() {
    if (!sceneMap) sceneMap = FindObjectOfType<SceneMap>();
}

void UIPlayerCtrlMap::OnEnable() {
    if (Gatips) Gatips->SetActive(false);
}

void UIPlayerCtrlMap::Update() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (pad) {
        // A map screen, or the pause screen or journal over the map.
        const bool screenUp = (sceneMap && sceneMap->isPlayerFrozen) || (gm && gm->Paused) || GuiScreenUp();
        // Equal means mismatched: the buttons are shown under a screen, or hidden with none up.
        // SetActive thus runs only on a change.
        if (pad->activeSelf() == screenUp) {
            // A finger on a hidden arrow is never lifted from it.
            if (screenUp) _direct = Direct::None;
            pad->SetActive(!screenUp);
        }
    }
    // A key or stick on the map wins: the touch arrows wait, their axes frozen.
    if (Input::GetAxisRaw("Horizontal") != 0) return;
    EaseArrows(_direct, _axisX, _axisY, kSpeed * Time::deltaTime());
    // The axes have already eased by now, so they keep settling even while the player may not
    // move.
    if (!gm || !gm->CanMove) return;
    if (CharacterBehaviour* p = Player()) {
        // Sent with no arrow held too, which is how the easing back to 0 reaches the player.
        p->SetHorizontalMove(_axisX);
        p->SetVerticalMove(_axisY);
    }
}

void UIPlayerCtrlMap::OnDownJump() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (!gm || !gm->CanMove) return;
    if (CharacterBehaviour* p = Player()) p->JumpStart();
}

void UIPlayerCtrlMap::OnUpJump() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (!gm || !gm->CanMove) return;
    if (CharacterBehaviour* p = Player()) p->JumpStop();
}

void UIPlayerCtrlMap::OnSelectLevel() {
    // In narrative mode the choice waits for the prompt's answer, videoYes or videoNO; with Gatips
    // unset nothing is selected.
    if (Globals::isNarrativeMode()) {
        if (Gatips) Gatips->SetActive(true);
        return;
    }
    OnseleveSonmGame();
}

void UIPlayerCtrlMap::OnseleveSonmGame() {
    if (CharacterBehaviour* p = Player())
        Debug::Log(std::string(p->Jumping ? "True" : "False") + "//" + (p->DoubleJumping ? "True" : "False"));
    SceneMap* map = sceneMap.get();
    if (!map) return;
    // At most one stage is selected: the first focused one in the list. The special stage is tried
    // only when the list has none.
    for (const Ref<SceneMapStage>& stage : map->stages) {
        if (stage && stage->isFocused()) {
            map->Stage_Selected(stage.get());
            return;
        }
    }
    if (SceneMapStage* special = map->stageSpecial.get(); special && special->isFocused()) map->Stage_Selected(special);
}

void UIPlayerCtrlMap::videoYes() { UtliData::Instance().VideoPlay(Delegate<>(this, &UIPlayerCtrlMap::Rewarded)); }

void UIPlayerCtrlMap::Rewarded() {
    // The stage he stands on when the reward comes.
    OnseleveSonmGame();
    // The prompt closes even when no stage was focused.
    if (Gatips) Gatips->SetActive(false);
}

void UIPlayerCtrlMap::videoNO() {
    if (Gatips) Gatips->SetActive(false);
}

// TouchPadShown

void TouchPadShown::Fields(Archive& a) { a("pad", pad); }

void TouchPadShown::Update() {
    if (!pad) return;
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    // Any one of these hides the pad; the time scale also covers a stop that does not set Paused.
    const bool still = Time::timeScale() == 0 || (gm && gm->Paused) || GuiScreenUp();
    // A pad that already matches ends the update here, so the release messages go out once per
    // hiding, not every frame.
    if (pad->activeSelf() != still) return;
    pad->SetActive(!still);
    // A finger on a hidden button is never lifted from it; the stick lets go by itself.
    if (still) {
        // UILevel4a declares handlers for both names, JoyStick3D only for OnStopDash.
        SendMessage("OnStopDash");
        SendMessage("OnStopMove");
    }
}
