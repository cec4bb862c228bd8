// The stage-4 touch pad in a floating level: a scripted finger drags the stick's knob and the
// boy floats that way, while a second finger holds the dash; the death screen hides the pad.
#include <memory>
#include <optional>
#include <string>

#include "app/GameModeStart.hpp"
#include "edition/HostCallAndroid.hpp"
#include "edition/PlayVirtualJoy.hpp"
#include "edition/TouchControls.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/host/Host.hpp"
#include "platform/host/ScriptedHost.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/Pointer.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RectTransform.hpp"
#include "stages/stage4/Level4.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/FixtureLevelContent.hpp"
#include "tests/support/GameHostFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

constexpr double kDt = 1.0 / 60.0;

class Dpad4 : public EngineTest {
protected:
    Dpad4() : content(std::string(VOVIV_TEST_FIXTURES) + "/level/Level4TouchFixture.json", "SceneLevel4a") {}
    // The game's own level instead of the fixture.
    bool realLevel = false;
    void SetUp() override {
        if (realLevel) return;
        Start();
    }
    void Start() {
        EngineTest::SetUp();
        FreshGameData(data.path());
        if (!realLevel) Content::SetRoot(content.root());
        Camera::SetPixelSize(1280, 720);
        Pointer::Reset();
        EventSystem::Reset();
        HostInbox::Clear();
        Host::SetBackend(std::make_unique<ScriptedHost>());
        StartGameMode("normal", "SceneLevel4a");
        std::string error;
        ASSERT_TRUE(SceneManager::LoadNow("SceneLevel4a", &error)) << error;
        Frames(30, kDt);
        QAVLevelManager* lm = QAVLevelManager::InstanceQAV();
        ASSERT_TRUE(lm && lm->player);
        boy = lm->player.get();
        level = GameObject::Find("LevelManagers")->GetComponent<Level4>();
        stick = FindObjectOfType<JoyStick3D>();
        ASSERT_TRUE(level && stick && stick->_ctrl.get() == level);
    }
    void TearDown() override {
        Pointer::Reset();
        EventSystem::Reset();
        Globals::ResetForTests();
        RecordLibrary::Clear();
        EngineTest::TearDown();
        HostInbox::Clear();
        Host::Reset();
    }
    // Where a pad object's centre is, in pixels from the top left as scripts write them.
    std::string At(const std::string& path) {
        Vector3 c[4];
        GameObject::Find(path)->GetComponent<RectTransform>()->GetWorldCorners(c);
        const int x = static_cast<int>((c[0].x + c[2].x) / 2), y = 720 - static_cast<int>((c[0].y + c[2].y) / 2);
        return std::to_string(x) + " " + std::to_string(y);
    }
    void Load(const std::string& text) {
        std::string error;
        script = InputScript::Parse(text, "touch.input", &error);
        ASSERT_TRUE(script) << error;
    }
    // Plays the run's input script up to `until` seconds.
    void PlayUntil(double until) {
        for (; now < until; now += kDt) {
            script->Apply(now);
            Frames(1, kDt);
        }
    }
    std::optional<InputScript> script;
    double now = 0;
    FixtureLevelContent content;
    TempDir data;
    VovivCharacter* boy = nullptr;
    Level4* level = nullptr;
    JoyStick3D* stick = nullptr;
};

class Dpad4InTheGame : public Dpad4 {
protected:
    void SetUp() override {
        realLevel = true;
        Start();
    }
};

// The game's level 4a: its opening holds the boy for six seconds, so a drag then steers the
// level script while he stands; once the opening is over the same drag floats him right.
TEST_F(Dpad4InTheGame, InLevel4aTheKnobSteersThroughTheOpeningAndFloatsTheBoyAfterIt) {
    const std::string knob = At("Canvas-Dpad/Pad/Stick/Knob");
    const int kx = std::stoi(knob), ky = std::stoi(knob.substr(knob.find(' ') + 1));
    const std::string right = std::to_string(kx + 120) + " " + std::to_string(ky);
    Load("0.1 press 0 " + knob + "\n0.2 drag 0 " + right + "\n2.0 release 0\n" + "7.0 press 0 " + knob +
         "\n7.1 drag 0 " + right + "\n9.0 release 0\n");
    if (HasFatalFailure()) return;
    const float x0 = boy->transform().position().x;
    PlayUntil(1.9);
    EXPECT_GT(level->_axisHorizontal, 0.9f);
    EXPECT_NEAR(level->_axisVertical, 0, 0.05f);
    EXPECT_NEAR(boy->transform().position().x, x0, 0.01f) << "he moved during the opening";
    PlayUntil(6.9);
    const float x1 = boy->transform().position().x;
    PlayUntil(8.9);
    EXPECT_GT(boy->transform().position().x, x1 + 2) << "the drag after the opening did not float him right";
}

TEST_F(Dpad4, DraggingTheKnobFloatsTheBoyThatWayAndASecondFingerDashes) {
    const Vector3 start = boy->transform().position();
    std::string knob = At("Canvas-Dpad/Pad/Stick/Knob");
    const int kx = std::stoi(knob), ky = std::stoi(knob.substr(knob.find(' ') + 1));
    // Down on the knob, dragged 120 px right and a little up (past the rim), held; then the
    // dash held by a second finger for a moment.
    Load("0.1 press 0 " + knob + "\n0.2 drag 0 " + std::to_string(kx + 60) + " " + std::to_string(ky - 10) + "\n" +
         "0.3 drag 0 " + std::to_string(kx + 120) + " " + std::to_string(ky - 20) + "\n" +
         "1.5 press 1 " + At("Canvas-Dpad/Pad/Dash") + "\n1.7 release 1\n1.8 release 0\n");
    if (HasFatalFailure()) return;
    PlayUntil(1.5);
    EXPECT_GT(level->_axisHorizontal, 0.9f);
    EXPECT_GT(level->_axisVertical, 0.1f);
    const Vector3 moved = boy->transform().position();
    EXPECT_GT(moved.x, start.x + 2) << "the boy did not float right";
    EXPECT_GT(moved.y, start.y) << "nor up";

    PlayUntil(1.6);
    EXPECT_TRUE(level->_isDash);
    EXPECT_TRUE(stick->js->isTouched) << "the dash finger let go of the stick";
    PlayUntil(3.0);
    EXPECT_FALSE(level->_isDash);
    EXPECT_FALSE(stick->js->isTouched);
    EXPECT_NEAR(level->_axisHorizontal, 0, 1e-6f) << "the axes fall back after the lift";
}

}  // namespace
