// The on-screen stick, the stage-4 arrows and the world map's touch arrows, driven through
// the real pointer path (the event system, several fingers at once) wherever a finger acts.
#include <cmath>
#include <string>
#include <vector>

#include "edition/PlayVirtualJoy.hpp"
#include "edition/TouchControls.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "platform/core/Time.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "platform/ui/Image.hpp"
#include "stages/stage4/Level4.hpp"
#include "tests/support/UiFixture.hpp"

namespace {

class TouchControlsTest : public UiTest {
protected:
    // A knob of 120 units at `rest` from the canvas centre.
    PlayVirtualJoy* Knob(Vector2 rest) {
        RectTransform* rt = Ui("Knob", rest, {120, 120});
        rt->gameObject()->AddComponent<Image>();
        auto* joy = rt->gameObject()->AddComponent<PlayVirtualJoy>();
        Step();  // first start takes the rest position
        joy->OnJoyStickTouchBegin.Add(Delegate<Vector2>(std::function<void(Vector2)>([this](Vector2 v) { begins.push_back(v); })));
        joy->OnJoyStickTouchMove.Add(Delegate<Vector2>(std::function<void(Vector2)>([this](Vector2 v) { moves.push_back(v); })));
        joy->OnJoyStickTouchEnd.Add(Delegate<>(std::function<void()>([this] { ++ends; })));
        return joy;
    }
    // A screen point `d` from the canvas centre.
    static Vector2 At(Vector2 d) { return {640 + d.x, 360 + d.y}; }
    // A level script that only takes the steering (never started).
    Level4* Script() {
        GameObject* go = GameObject::Create("Level");
        go->SetActive(false);
        return go->AddComponent<Level4>();
    }
    std::vector<Vector2> begins, moves;
    int ends = 0;
};

void ExpectNear(Vector2 got, Vector2 want, float tol, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
}

// A finger pressed on the knob's centre and dragged by `drag`: the offset is held within the
// radius, the knob stands at its rest position plus that offset (also when the rest is not
// the canvas's centre), and the lift puts it back.
TEST_F(TouchControlsTest, TheKnobFollowsTheFingerWithinItsRadiusFromItsRestPosition) {
    struct Row {
        Vector2 rest, drag;
        Vector2 offset, axis;
    } rows[] = {
        {{0, 0}, {25, 0}, {25, 0}, {0.5f, 0}},
        {{0, 0}, {500, 0}, {50, 0}, {1, 0}},
        {{0, 0}, {-30, -40}, {-30, -40}, {-0.6f, -0.8f}},  // exactly at the rim
        {{-400, -200}, {25, 0}, {25, 0}, {0.5f, 0}},
        {{-400, -200}, {0, 300}, {0, 50}, {0, 1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "rest " << r.rest.x << "," << r.rest.y << " drag " << r.drag.x << "," << r.drag.y);
        begins.clear();
        moves.clear();
        ends = 0;
        PlayVirtualJoy* joy = Knob(r.rest);
        RectTransform* rt = joy->GetComponent<RectTransform>();
        Pointer::SetTouch(3, At(r.rest), true);
        Step();
        ASSERT_TRUE(joy->isTouched);
        ASSERT_EQ(begins.size(), 1u);
        ExpectNear(begins[0], {0, 0}, 1e-4f, "began at the centre");
        Pointer::SetTouch(3, At(r.rest + r.drag), true);
        Step();
        ExpectNear(joy->touchedAxis, r.offset, 1e-3f, "offset");
        ExpectNear(joy->TouchedAxis(), r.axis, 1e-4f, "axis");
        ASSERT_FALSE(moves.empty());
        ExpectNear(moves[0], r.axis, 1e-4f, "move event");
        // The frame's drift back is a fraction of a unit; the fault put the knob at the bare offset.
        ExpectNear(rt->anchoredPosition(), r.rest + r.offset, 0.5f, "knob");
        const bool atRim = r.offset.magnitude() >= joy->JoyStickRadius - 1e-3f;
        moves.clear();
        Frames(5);
        EXPECT_EQ(moves.size(), atRim ? 5u : 0u) << "the rim repeats the move every frame";
        Pointer::SetTouch(3, At(r.rest + r.drag), false);
        Step();
        EXPECT_FALSE(joy->isTouched);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(joy->touchedAxis, (Vector2{0, 0}));
        ExpectNear(rt->anchoredPosition(), r.rest, 1e-4f, "back at rest");
        Destroy(joy->gameObject());
        Step();
    }
}

// Hiding the stick's canvas while a finger holds it lets it go as a lift would; a second
// finger elsewhere (the dash) neither moves nor releases it.
TEST_F(TouchControlsTest, HidingTheStickReleasesItAndAnotherFingerLeavesItAlone) {
    PlayVirtualJoy* joy = Knob({-400, -200});
    RectTransform* dash = Ui("Dash", {400, -200}, {120, 120});
    dash->gameObject()->AddComponent<Image>();
    Pointer::SetTouch(0, At({-400, -200}), true);
    Step();
    Pointer::SetTouch(0, At({-370, -200}), true);
    Pointer::SetTouch(1, At({400, -200}), true);
    Step();
    Pointer::SetTouch(1, At({420, -180}), false);
    Step();
    EXPECT_TRUE(joy->isTouched);
    EXPECT_EQ(ends, 0);
    ExpectNear(joy->TouchedAxis(), {0.6f, 0}, 1e-4f, "the stick's finger alone");
    canvasGo->SetActive(false);
    EXPECT_FALSE(joy->isTouched);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(joy->touchedAxis, (Vector2{0, 0}));
    ExpectNear(joy->GetComponent<RectTransform>()->anchoredPosition(), {-400, -200}, 1e-4f, "back at rest");
}

// The stage-4 stick eases the level's axes at 3 units a second, toward the finger while held
// and back to 0 after the lift; a new touch that has not dragged yet steers toward where it
// went down, not toward the last touch's direction.
TEST_F(TouchControlsTest, TheStickEasesTheFloatingBoysAxesAtThreeUnitsASecond) {
    PlayVirtualJoy* joy = Knob({-400, -200});
    Level4* level = Script();
    auto* stick = GameObject::Create("Stick")->AddComponent<JoyStick3D>();
    stick->js = joy;
    stick->_ctrl = level;
    Step();
    Pointer::SetTouch(0, At({-400, -200}), true);
    Step();
    Pointer::SetTouch(0, At({-200, -200}), true);  // far past the rim: (1, 0)
    Frames(6);  // the drag's own frame and five more: 0.1 s of easing
    EXPECT_NEAR(level->_axisHorizontal, 0.3f, 1e-3f);
    EXPECT_NEAR(level->_axisVertical, 0, 1e-6f);
    Frames(15);  // 0.35 s in all
    EXPECT_NEAR(level->_axisHorizontal, 1, 1e-6f);
    Pointer::SetTouch(0, At({-200, -200}), false);
    Frames(10);
    EXPECT_NEAR(level->_axisHorizontal, 0.5f, 1e-3f) << "falls at 3 units a second, not at once";
    Frames(10);
    EXPECT_NEAR(level->_axisHorizontal, 0, 1e-6f);

    // Down on the knob's upper part: (0, 0.8) from the first frame, no drag.
    Pointer::SetTouch(0, At({-400, -160}), true);
    Frames(10);
    EXPECT_NEAR(level->_axisVertical, 0.5f, 1e-3f);
    EXPECT_NEAR(level->_axisHorizontal, 0, 1e-6f) << "steers toward the old touch's direction";

    level->SetDash(false);
    stick->OnDash();
    EXPECT_TRUE(level->_isDash);
    stick->OnStopDash();
    EXPECT_FALSE(level->_isDash);
    stick->gameObject()->SetActive(false);
    EXPECT_EQ(stick->_axisX, 0);
    EXPECT_EQ(stick->_axisY, 0);
}

// The arrows ease one axis each and keep the other, so Up then Left steers up and left; the
// release eases both back; hiding clears the axes and the direction.
TEST_F(TouchControlsTest, TheStageFourArrowsSteerOneAxisEachAndKeepTheOther) {
    Level4* level = Script();
    auto* arrows = GameObject::Create("Arrows")->AddComponent<UILevel4a>();
    arrows->_ctrl = level;
    Step();
    arrows->OnDownUp();
    Frames(20);
    EXPECT_NEAR(level->_axisVertical, 1, 1e-6f);
    arrows->OnDownLeft();
    Frames(10);
    EXPECT_NEAR(level->_axisHorizontal, -0.5f, 1e-3f);
    EXPECT_NEAR(level->_axisVertical, 1, 1e-6f) << "Left keeps the vertical axis";
    arrows->OnStopMove();
    Frames(10);
    EXPECT_NEAR(level->_axisHorizontal, 0, 1e-6f);
    EXPECT_NEAR(level->_axisVertical, 0.5f, 1e-3f);
    arrows->OnDownRight();
    Frames(3);
    arrows->gameObject()->SetActive(false);
    EXPECT_EQ(arrows->_axisX, 0);
    EXPECT_EQ(arrows->_axisY, 0);
    EXPECT_EQ(arrows->_direct, UILevel4a::Direct::None);
    // Without a level script nothing is steered, and nothing fails.
    auto* loose = GameObject::Create("Loose")->AddComponent<UILevel4a>();
    loose->OnDownDown();
    loose->OnDash();
    Frames(2);
    EXPECT_LT(loose->_axisY, 0);
}

class MapTouchTest : public TouchControlsTest {
protected:
    void SetUp() override {
        TouchControlsTest::SetUp();
        gm = QAVGameManager::InstanceQAV();
        ASSERT_TRUE(gm);
        GameObject* boy = GameObject::Create("Boy");
        boy->SetActive(false);  // only takes the move inputs
        player = boy->AddComponent<CharacterBehaviour>();
        gm->Player = player;
        gm->CanMove = true;
        ctrl = GameObject::Create("MapPad")->AddComponent<UIPlayerCtrlMap>();
    }
    QAVGameManager* gm = nullptr;
    CharacterBehaviour* player = nullptr;
    UIPlayerCtrlMap* ctrl = nullptr;
};

// A key on "Horizontal" wins over the touch arrows: the eased axes freeze where they are and
// pass nothing; with the key up they go on. A boy that may not move takes no input.
TEST_F(MapTouchTest, AKeyOnTheMapWinsAndTheTouchAxesFreeze) {
    ctrl->OnDownRight();
    Frames(10);
    EXPECT_NEAR(player->HorizontalMove(), 0.5f, 1e-3f);
    Input::SetKey(KeyCode::LeftArrow, true);
    player->SetHorizontalMove(-1);  // what the keyboard's manager sends
    Frames(10);
    EXPECT_NEAR(ctrl->_axisX, 0.5f, 1e-3f) << "frozen";
    EXPECT_EQ(player->HorizontalMove(), -1) << "the touch axis overrode the key";
    Input::SetKey(KeyCode::LeftArrow, false);
    Frames(10);
    EXPECT_NEAR(player->HorizontalMove(), 1, 1e-6f);
    gm->CanMove = false;
    ctrl->OnUpMove();
    Frames(10);
    EXPECT_NEAR(ctrl->_axisX, 0.5f, 1e-3f) << "still eased";
    EXPECT_NEAR(player->HorizontalMove(), 1, 1e-6f) << "but not passed";
}

// The option button pauses only when the game may be paused and the level's camera is not
// in a cinematic; a second press resumes; with no level manager (the map) nothing is asked of it.
TEST_F(MapTouchTest, TheOptionButtonPausesOnlyOutsideCinematicsAndWhenAllowed) {
    ASSERT_EQ(QAVLevelManager::InstanceQAV(), nullptr);
    gm->canBePaused = false;
    ctrl->OnClickOption();
    EXPECT_FALSE(gm->Paused);
    gm->canBePaused = true;
    ctrl->OnClickOption();
    EXPECT_TRUE(gm->Paused);
    EXPECT_EQ(Time::timeScale(), 0);
    ctrl->OnClickOption();
    EXPECT_FALSE(gm->Paused);
    EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
