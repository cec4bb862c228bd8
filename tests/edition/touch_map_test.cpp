// The world map's touch pad in the game's own map scene: the arrows walk the boy with a
// finger, select opens the stage he stands on, and in narrative mode select offers a video
// first, whose reward opens the stage he stands on when it comes.
#include <memory>
#include <string>

#include "app/GameModeStart.hpp"
#include "edition/HeaiUI.hpp"
#include "edition/HostCallAndroid.hpp"
#include "edition/TouchControls.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/Transform.hpp"
#include "platform/host/Host.hpp"
#include "platform/host/ScriptedHost.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "screens/SceneMap.hpp"
#include "screens/SceneMapStage.hpp"
#include "screens/ScreenSelectLevel.hpp"
#include "state/Globals.hpp"
#include "state/QAVDataManager.hpp"
#include "state/RecordLibrary.hpp"
#include "state/StageData.hpp"
#include "tests/support/ControlsHarness.hpp"
#include "tests/support/GameHostFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// Plays the map scene with scripted fingers, keys and host messages, and checks where the boy
// stands and which screen or box is showing. Setup only prepares the surroundings; a test must
// call Reach first, which writes the save, starts the mode, loads the scene and fills in the map
// and pad pointers. Touches are aimed at the centre of an object found by its path. No video
// really plays: the scripted host records the request and the test posts the reward itself.
class MapPad : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        FreshGameData(data.path());
        Application::SetLanguageOverride("English");
        Localization::Reload();
        Camera::SetPixelSize(1280, 720);
        WirePlatformModules();
        Pointer::Reset();
        EventSystem::Reset();
        HostInbox::Clear();
        // The backend takes ownership, so the raw pointer is kept for reading the recorded calls
        // and is good only until Host::Reset in teardown.
        auto h = std::make_unique<ScriptedHost>();
        host = h.get();
        Host::SetBackend(std::move(h));
    }
    void TearDown() override {
        Pointer::Reset();
        EventSystem::Reset();
        Globals::ResetForTests();
        RecordLibrary::Clear();
        // The host is reset after the base teardown, so whatever is torn down there can still
        // reach it.
        ControlsTest::TearDown();
        HostInbox::Clear();
        Host::Reset();
        Application::SetLanguageOverride("");
        Localization::Reload();
    }
    // The map on a save with stage 1 beaten and stage 2 open, the boy on node 0.
    void Reach(const std::string& mode) {
        PlayerPrefs::SetString(HeaiUI::kConsentKey, "1");
        StartInSaveSlot(0);
        QAVDataManager* dm = QAVDataManager::Instance();
        // Both of the first two stages are indexed below, so a shorter list has to stop here.
        ASSERT_TRUE(dm && dm->stages.size() >= 2);
        for (auto& level : dm->stages[0]->levels) level->isBeaten = level->isBeatenWithoutGoldfish = true;
        dm->stages[1]->isUnlocked = true;
        dm->SaveData();
        StartGameMode(mode, "SceneMap");
        std::string error;
        ASSERT_TRUE(SceneManager::LoadNow("SceneMap", &error)) << error;
        // The reward is later posted to an object of the bridge's name, so the bridge must exist
        // by then.
        HostCallAndroid::EnsureBridge();
        Run(1);
        map = FindObjectOfType<SceneMap>();
        pad = FindObjectOfType<UIPlayerCtrlMap>();
        ASSERT_TRUE(map && pad);
        // The tests count on this start: the walks go right from node 0, and x positions are
        // compared with the one he has here.
        ASSERT_TRUE(map->stages[0]->isFocused());
    }
    Vector2 Centre(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        EXPECT_TRUE(go) << path;
        if (!go) return {};
        Vector3 c[4];
        go->GetComponent<RectTransform>()->GetWorldCorners(c);
        // Corners 0 and 2 are diagonal, so their mean is the centre: (100, 40) and (220, 160) give
        // (160, 100).
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    void Tap(int finger, const std::string& path) {
        Vector2 at = Centre(path);
        // Press and lift get a frame each, so that the event system sees both. The point is taken
        // once, before the press, and still serves if the press hides the object.
        Pointer::SetTouch(finger, at, true);
        Frames(1, kDt);
        Pointer::SetTouch(finger, at, false);
        Frames(1, kDt);
    }
    // Walks right with a finger on the arrow until node `node` has the boy.
    void WalkRightTo(int node) {
        Vector2 right = Centre("Canvas-MapPad/Pad/Right");
        Pointer::SetTouch(0, right, true);
        // An expectation rather than an assertion, so that after a timeout the finger is still
        // lifted below.
        EXPECT_TRUE(RunUntil([&] { return map->stages[node]->isFocused(); }, 8)) << "never reached node " << node;
        Pointer::SetTouch(0, right, false);
        Run(0.8);  // he eases to a stop on the node
    }
    bool Shown(const char* path) {
        GameObject* go = GameObject::Find(path);
        // An object that is not found counts as not shown, just like one that is inactive itself
        // or under an inactive parent.
        return go && go->activeInHierarchy();
    }
    TempDir data;
    ScriptedHost* host = nullptr;
    SceneMap* map = nullptr;
    UIPlayerCtrlMap* pad = nullptr;
};

TEST_F(MapPad, AFingerWalksTheBoyAndSelectOpensTheStageHeStandsOn) {
    Reach("normal");
    // A failed assertion inside Reach returns from Reach alone; without this check the test would
    // go on with null pointers.
    if (HasFatalFailure()) return;
    const float x0 = QAVGameManager::InstanceQAV()->Player->transform().position().x;
    WalkRightTo(1);
    // Focus alone could change without him moving, so the distance is checked too.
    EXPECT_GT(QAVGameManager::InstanceQAV()->Player->transform().position().x, x0 + 5);
    Tap(1, "Canvas-MapPad/Pad/Select");
    ASSERT_TRUE(RunUntil([&] { return map->screenSelectLevel->isShown(); }, 2));
    EXPECT_EQ(map->screenSelectLevel->stageIndex, 1);
    EXPECT_FALSE(Shown("Canvas-MapPad/Pad")) << "the pad stays out of the screen's way";
    EXPECT_EQ(pad->_direct, UIPlayerCtrlMap::Direct::None);
}

// Goes through the offer twice: declined on node 0, then accepted on node 1 with the boy moved
// before the reward arrives.
TEST_F(MapPad, InNarrativeModeSelectOffersAVideoWhoseRewardOpensTheStageFocusedThen) {
    Reach("narrative");
    if (HasFatalFailure()) return;
    Tap(1, "Canvas-MapPad/Pad/Select");
    Run(0.5);
    EXPECT_TRUE(Shown("Canvas-MapPad/Gatips"));
    EXPECT_FALSE(map->screenSelectLevel->isShown());
    // The keys under the question do not walk the boy.
    const float x0 = QAVGameManager::InstanceQAV()->Player->transform().position().x;
    Input::SetKey(KeyCode::RightArrow, true);
    Run(0.5);
    Input::SetKey(KeyCode::RightArrow, false);
    EXPECT_NEAR(QAVGameManager::InstanceQAV()->Player->transform().position().x, x0, 0.01f);
    Tap(1, "Canvas-MapPad/Gatips/No");
    EXPECT_FALSE(Shown("Canvas-MapPad/Gatips")) << "declining only closes the offer";
    // Time for a wrongly opened screen to appear before it is checked.
    Run(0.5);
    EXPECT_FALSE(map->screenSelectLevel->isShown());

    WalkRightTo(1);
    Tap(1, "Canvas-MapPad/Pad/Select");
    Tap(1, "Canvas-MapPad/Gatips/Yes");
    // The size is tested first because back() on an empty list is undefined.
    ASSERT_EQ(host->calls().size() > 0 ? host->calls().back().second : "", "ShowRewardVideoAd");
    // While the video plays the boy is put back on node 0; the reward opens what he stands on then.
    CharacterBehaviour* boy = QAVGameManager::InstanceQAV()->Player.get();
    Vector3 at = boy->transform().position();
    // Only x is replaced, so he keeps his own height and depth.
    at.x = map->stages[0]->transform().position().x;
    boy->transform().SetPosition(at);
    // Focus follows the new position as frames run, so the reward must wait until node 0 has him.
    ASSERT_TRUE(RunUntil([&] { return map->stages[0]->isFocused(); }, 2));
    EXPECT_FALSE(map->screenSelectLevel->isShown());
    HostInbox::Post({"HostCallAndroid", "QZADCallBack", "Reward"});
    ASSERT_TRUE(RunUntil([&] { return map->screenSelectLevel->isShown(); }, 2));
    // The offer was accepted on node 1, so a stage remembered at that press would give 1; 0 shows
    // it is looked up when the reward comes.
    EXPECT_EQ(map->screenSelectLevel->stageIndex, 0);
    EXPECT_FALSE(Shown("Canvas-MapPad/Gatips"));
}

TEST_F(MapPad, TheVideoOfferIsLeftByEscape) {
    Reach("narrative");
    if (HasFatalFailure()) return;
    Tap(1, "Canvas-MapPad/Pad/Select");
    ASSERT_TRUE(Shown("Canvas-MapPad/Gatips"));
    // Escape can also lead to the question of quitting, so the offer has to use up this press.
    Key(KeyCode::Escape);
    EXPECT_FALSE(Shown("Canvas-MapPad/Gatips"));
    EXPECT_FALSE(HostCallAndroid::ExitAsked()) << "the Escape that closed the offer also asked to quit";
}

}  // namespace
