/*
 * Runs the stage map with its nodes, bridges and screens in a test engine, and checks which nodes
 * open, where the boy spawns and how a chosen level or run starts. The base fixture makes a data
 * manager with three stages; tests that need the map first mark progress on it, then call Build,
 * which wires the map while it is switched off and starts it with one frame. That order matters,
 * because the map derives its open nodes, bounds and spawn point from the progress at its start.
 * Later fixtures reuse this map with a mini map or a special-runs panel. Results are read from the
 * scene objects, the static Globals and the traced events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gameplay/QAVCheckPoint.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/store/Files.hpp"
#include "platform/ui/TextMesh.hpp"
#include "state/ItemData.hpp"
#include "state/LevelData.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVInputManager.hpp"
#include "screens/LevelMap.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Template.hpp"
#include "state/SharedEffectLibrary.hpp"
#include "story/CharacterBubbleNarrative.hpp"
#include "screens/MapLevels.hpp"
#include "screens/SceneMap.hpp"
#include "screens/SceneMapBridge.hpp"
#include "screens/SceneMapStage.hpp"
#include "screens/SceneMapStageGUI.hpp"
#include "screens/SceneMapStageSpecial.hpp"
#include "screens/QAVGUITabsPanel.hpp"
#include "screens/MenuSelector.hpp"
#include "screens/MenuSelectorMenu.hpp"
#include "screens/ScreenSelectLevel.hpp"
#include "edition/SingletonPlain.hpp"
#include "edition/UtliData.hpp"
#include "screens/ScreenSpecialRun.hpp"
#include "screens/ScreenMenuMap.hpp"
#include "screens/ScreenOptions.hpp"
#include "screens/ScreenSelectStoryMode.hpp"
#include "state/GameConfig.hpp"
#include "state/Globals.hpp"
#include "state/PlayerData.hpp"
#include "state/QAVDataManager.hpp"
#include "state/StageData.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// A map of three stages of two levels each, nodes 10 units apart (x 0, 10, 20) and the
// special node at x -10, each node 4 units wide; a data manager with its own data folder.
class SceneMapTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Folders::SetPersistentData(dir.path());
        Globals::ResetForTests();
        GameObject* dgo = GameObject::Create("Data");
        // The object stays off while the manager is filled, so the manager starts with its flags,
        // player data and stages already in place. Switching it on below is what starts it.
        dgo->SetActive(false);
        data = dgo->AddComponent<QAVDataManager>();
        data->isLoadData = true;  // the map's save goes to this test's folder
        data->playerData = std::make_shared<PlayerData>();
        for (int s = 0; s < 3; ++s) {
            auto stage = std::make_shared<StageData>();
            stage->id = "stage" + std::to_string(s);
            for (int l = 0; l < 2; ++l) {
                auto level = std::make_shared<LevelData>();
                // Ids and scene names follow the indices: stage 1, level 1 becomes "stage1_1" with
                // the scene "SceneLevel1b". The cast to char is needed because 'a' + l is an int,
                // which cannot be appended to a string with +.
                level->id = stage->id + "_" + std::to_string(l);
                level->sceneName = "SceneLevel" + std::to_string(s) + char('a' + l);
                stage->levels.push_back(level);
            }
            data->stages.push_back(stage);
        }
        dgo->SetActive(true);
        ASSERT_EQ(QAVDataManager::Instance(), data);  // started: progress below is not reset
        // Unlocking comes after the manager has started. Stage 0 is the single stage open by
        // default; a test that wants more unlocks them itself before Build.
        data->stages[0]->isUnlocked = true;
        GameConfig* gc = GameConfig::Instance();
        gc->isInited = true;  // no config file
        gc->_unlockAllFeatures = false;
    }
    void TearDown() override {
        // The config is a singleton and the globals are static, so both outlast the test's scene.
        // Tests that set the unlock flag rely on this line to keep it from reaching the next one.
        GameConfig::Instance()->_unlockAllFeatures = false;
        Globals::ResetForTests();
        EngineTest::TearDown();
    }

    // Makes a node with a sprite and two child points where bridges attach. The points are 2 units
    // either side of the centre, so a node at x 10 has its edges at 8 and 12; the map's bounds in
    // the tests below come from these edges.
    SceneMapStage* Node(const std::string& name, float x, bool special = false) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(Vector3(x, 0, 0));
        go->AddComponent<SpriteRenderer>();
        SceneMapStage* node = special ? go->AddComponent<SceneMapStageSpecial>() : go->AddComponent<SceneMapStage>();
        // The pairs hold the addresses of the two fields, so the assignment through ref fills the
        // node itself. Copies of the fields would leave the node without its points.
        for (auto [ref, dx] : {std::pair{&node->bridgePointStart, -2.f}, std::pair{&node->bridgePointEnd, 2.f}}) {
            GameObject* p = GameObject::Create(name + (dx < 0 ? "Start" : "End"));
            p->transform().SetParent(&go->transform(), false);
            p->transform().localPosition = Vector3(dx, 0, 0);
            *ref = p;
        }
        return node;
    }
    SceneMapBridge* Bridge(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<SpriteRenderer>();
        auto* b = go->AddComponent<SceneMapBridge>();
        // Each part is a separate child object, so the bridge can stretch or shift one without
        // changing the others. The pointers again write straight into the bridge's own fields.
        for (Ref<GameObject>* part : {&b->bridge, &b->colliderBox, &b->colliderCircleEnd}) {
            GameObject* p = GameObject::Create(name + "Part");
            p->transform().SetParent(&go->transform(), false);
            *part = p;
        }
        return b;
    }
    // Builds the map and runs its first start.
    void Build() {
        GameObject* go = GameObject::Create("SceneMap");
        // The map is kept off until its nodes, bridges, checkpoint and screens are all assigned,
        // since its start reads them. Progress has to be set before this method runs; changing it
        // afterwards does not reach the start that has already happened.
        go->SetActive(false);
        map = go->AddComponent<SceneMap>();
        for (int i = 0; i < 3; ++i) map->stages.push_back(Node("Node" + std::to_string(i), 10.f * i));
        for (int i = 0; i < 2; ++i) map->bridges.push_back(Bridge("Bridge" + std::to_string(i)));
        map->stageSpecial = Node("Special", -10, true);
        map->bridgeSpecial = Bridge("BridgeSpecial");
        GameObject* cp = GameObject::Create("Checkpoint");
        // The checkpoint begins at x 99, away from every node, so a spawn x of 0, 10, 20 or -10
        // can only come from the map having moved it.
        cp->transform().SetPosition(Vector3(99, 3, 0));
        map->checkpoint = cp->AddComponent<QAVCheckPoint>();
        map->leftBound = GameObject::Create("Left");
        map->rightBound = GameObject::Create("Right");
        GameObject* sl = GameObject::Create("SelectLevel");
        map->screenSelectLevel = sl->AddComponent<ScreenSelectLevel>();
        map->screenSpecialRun = GameObject::Create("SpecialRun")->AddComponent<ScreenSpecialRun>();
        // The order gives the tab indices: the speed run is panel 0 and the reality run is panel
        // 1. The spawn table below expects those numbers.
        for (const char* name : {"SpeedRun", "RealityRun"}) {
            auto* panel = GameObject::Create(name)->AddComponent<QAVGUITabsPanel>();
            panel->name = name;
            map->screenSpecialRun->panels.push_back(panel);
        }
        // Taken just before the map is switched on, so the difference later counts the saves made
        // by the map and not those from setting up.
        savesBefore = Count("save_written");
        go->SetActive(true);
        Frames(1);
    }
    float SpawnX() const { return map->checkpoint->transform().position().x; }
    bool Open(int i) const { return map->stages[i]->isEnabled; }
    bool BridgeShown(int i) const { return map->bridges[i]->gameObject()->activeSelf(); }
    // Counts the traces that contain the event field with exactly this value. The closing quote is
    // part of the search text, so a longer event name with the same beginning does not match.
    int Count(const std::string& event) const {
        int n = 0;
        for (auto& t : traces) n += t.find("\"event\":\"" + event + "\"") != std::string::npos;
        return n;
    }
    // Marks both levels of a stage as beaten and nothing else. The next stage stays locked unless
    // the test unlocks it too.
    void BeatStage(int s) {
        for (auto& l : data->stages[s]->levels) l->isBeaten = true;
    }

    int savesBefore = 0;
    TempDir dir;
    QAVDataManager* data = nullptr;
    SceneMap* map = nullptr;
};

TEST_F(SceneMapTest, FreshSaveOpensOnlyNodeZero) {
    Build();
    EXPECT_TRUE(Open(0));
    EXPECT_FALSE(Open(1));
    EXPECT_FALSE(Open(2));
    EXPECT_FALSE(BridgeShown(0));
    EXPECT_FALSE(BridgeShown(1));
    EXPECT_FALSE(map->isSpecialStageUnlocked);
    EXPECT_FALSE(map->stageSpecial->gameObject()->activeSelf());
    EXPECT_FALSE(map->bridgeSpecial->gameObject()->activeSelf());
    // With node 0 alone open, the bounds are its own edges: 0 - 2 = -2 on the left and 0 + 2 = 2
    // on the right.
    EXPECT_FLOAT_EQ(map->leftBound->transform().position().x, -2);
    EXPECT_FLOAT_EQ(map->rightBound->transform().position().x, 2);
    EXPECT_FLOAT_EQ(SpawnX(), 0);
    EXPECT_FLOAT_EQ(map->checkpoint->transform().position().y, 3);  // only x moves
    EXPECT_EQ(map->stages[1]->GetComponent<SpriteRenderer>()->color, Color(0.15f, 0.15f, 0.15f, 1));
    EXPECT_EQ(Count("save_written") - savesBefore, 1);  // the map saves on arrival
}

TEST_F(SceneMapTest, StageZeroBeatenOpensTheNextNodeAndTheSpecialNode) {
    BeatStage(0);
    // Beating stage 0 opens the special node, while node 1 opens through its own unlock flag, so
    // the test sets both.
    data->stages[1]->isUnlocked = true;
    Build();
    EXPECT_TRUE(Open(0));
    EXPECT_TRUE(Open(1));
    EXPECT_FALSE(Open(2));
    EXPECT_TRUE(BridgeShown(0));
    EXPECT_FALSE(BridgeShown(1));
    EXPECT_TRUE(map->isSpecialStageUnlocked);
    EXPECT_TRUE(map->stageSpecial->gameObject()->activeSelf());
    // The walking area now reaches from the special node's left edge, -10 - 2 = -12, to node 1's
    // right edge, 10 + 2 = 12. Node 2 is closed and adds nothing.
    EXPECT_FLOAT_EQ(map->leftBound->transform().position().x, -12);
    EXPECT_FLOAT_EQ(map->rightBound->transform().position().x, 12);
    EXPECT_FLOAT_EQ(SpawnX(), 10);  // continuing: the highest unlocked node
}

TEST_F(SceneMapTest, UnlockAllFeaturesOpensEverythingOnAFreshSave) {
    // Set before Build because the map reads the flag at its start. No level is beaten here, so
    // the flag alone has to open the nodes, both bridges and the special node; the right bound
    // becomes 20 + 2 = 22.
    GameConfig::Instance()->_unlockAllFeatures = true;
    Build();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Open(i)) << i;
    EXPECT_TRUE(BridgeShown(0));
    EXPECT_TRUE(BridgeShown(1));
    EXPECT_TRUE(map->isSpecialStageUnlocked);
    EXPECT_FLOAT_EQ(map->rightBound->transform().position().x, 22);
}

TEST_F(SceneMapTest, SpawnPointTable) {
    // An index of -1 stands for continuing without a chosen stage. All three stages are unlocked
    // in each case, so a completed game spawning at 0 shows a rule of its own, as the highest
    // unlocked node would give 20. Index 7 is held to the last node, 20, and both special run
    // types go to -10 whatever their stage index.
    struct Case {
        const char* what;
        Globals::GameType type;
        int stageIndex;
        bool completed;
        float x;
        int panel;  // the special-runs tab, -1 when the screen stays shut
    };
    const Case cases[] = {
        {"story, stage 1", Globals::GameType::StoryMode, 1, false, 10, -1},
        {"story, index past the last node", Globals::GameType::StoryMode, 7, false, 20, -1},
        {"continuing a completed game", Globals::GameType::StoryMode, -1, true, 0, -1},
        {"back from a speed run", Globals::GameType::SpeedRunMode, 1, false, -10, 0},
        {"back from a reality run", Globals::GameType::RealityRunMode, 0, false, -10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh scene, so the loop closes the one that is open and sets up
        // again. The first pass closes the scene the framework made, and the last scene is left
        // for the framework's own teardown. SetUp also replaces the data pointer and resets the
        // globals, so the case's values must be set after it.
        EngineTest::TearDown();
        SetUp();
        BeatStage(0);
        data->stages[1]->isUnlocked = data->stages[2]->isUnlocked = true;
        data->playerData->hasCompletedGame = c.completed;
        Globals::gameType = c.type;
        Globals::currentStageIndex = c.stageIndex;
        Build();
        EXPECT_FLOAT_EQ(SpawnX(), c.x);
        EXPECT_EQ(map->screenSpecialRun->isShown(), c.panel >= 0);
        if (c.panel >= 0) { EXPECT_EQ(map->screenSpecialRun->currentPanelIndex, c.panel); }
    }
}

TEST_F(SceneMapTest, SelectionOpensLevelSelectionOrSpecialRunsAndIsIgnoredWhileFrozen) {
    data->stages[0]->levels[0]->isBeaten = true;
    Build();
    map->Stage_Selected(map->stages[0]);
    EXPECT_TRUE(map->screenSelectLevel->isShown());
    EXPECT_EQ(map->screenSelectLevel->stageIndex, 0);
    // Level 0 is beaten, so the highest level on offer is the one after it, index 1.
    EXPECT_EQ(map->screenSelectLevel->maxLevelIndex, 1);
    // The frozen flag follows the open screens during a frame. Without this frame the next
    // selection would not be tested against a frozen map, and the same holds after Hide below.
    Frames(1);
    EXPECT_TRUE(map->isPlayerFrozen);
    map->Stage_Selected(map->stageSpecial);
    EXPECT_FALSE(map->screenSpecialRun->isShown());  // frozen: ignored
    map->screenSelectLevel->Hide();
    Frames(1);
    EXPECT_FALSE(map->isPlayerFrozen);
    map->Stage_Selected(map->stageSpecial);
    EXPECT_TRUE(map->screenSpecialRun->isShown());
}

// The menu's options and story-mode entries open their screens, and those freeze the boy too.
TEST_F(SceneMapTest, MenuEntriesOpenTheOptionsAndTheStoryModeChooser) {
    GameObject* go = GameObject::Create("Screens");
    go->SetActive(false);
    auto* menu = GameObject::Create("Menu")->AddComponent<ScreenMenuMap>();
    auto* options = GameObject::Create("Options")->AddComponent<ScreenOptions>();
    auto* story = GameObject::Create("Story")->AddComponent<ScreenSelectStoryMode>();
    go->SetActive(true);
    Build();
    // The screens are assigned after the map has started, so the menu handlers and the freeze
    // check have to use the fields as they are at the time of the call.
    map->screenMenuMap = menu;
    map->screenOptions = options;
    map->screenSelectStoryMode = story;
    for (bool optionsEntry : {true, false}) {
        // The two screen types are siblings, so the conditional needs one side cast to their
        // common base before the other can convert to it.
        QAVGUI* opened = optionsEntry ? static_cast<QAVGUI*>(options) : story;
        menu->Show();
        if (optionsEntry)
            map->MenuOptionsSelected();
        else
            map->MenuGoldfishModeSelected();
        EXPECT_FALSE(menu->isShown());
        EXPECT_TRUE(opened->isShown());
        Frames(1);
        EXPECT_TRUE(map->isPlayerFrozen);
        opened->Hide();
        Frames(1);
        EXPECT_FALSE(map->isPlayerFrozen);
    }
}

TEST_F(SceneMapTest, StoryRunLeavesThroughTheLoadingSceneOnce) {
    Build();
    // Stage 1, level 1 is not the stage's first level, so the flag for starting at the beginning
    // must be false. The second call asks for stage 0, level 0; had it been accepted, the index
    // and the flag checked below would both differ.
    map->GoPlayStoryMode(1, 1);
    map->GoPlayStoryMode(0, 0);  // already leaving
    EXPECT_TRUE(map->isHalted);
    EXPECT_EQ(Globals::gameType, Globals::GameType::StoryMode);
    EXPECT_EQ(Globals::currentStageIndex, 1);
    EXPECT_FALSE(Globals::isStageStartedAtBeginning);
    // The scene change is not immediate, so frames are run before the traces are counted. One run
    // start and one scene request show that the second call left nothing queued.
    Frames(45);
    EXPECT_EQ(Count("run_start"), 1);
    EXPECT_EQ(Count("scene_request"), 1);
    // The expected name goes through the same mapping as the game's, so the test depends on the
    // level's scene name, "SceneLevel1b", and not on what it is mapped to.
    EXPECT_EQ(Globals::nextSceneName, Globals::GetSceneMapping("SceneLevel1b"));
    EXPECT_EQ(Globals::lastFaderColor, Color::white());
}

TEST_F(SceneMapTest, BridgesFollowTheNodes) {
    GameConfig::Instance()->_unlockAllFeatures = true;
    Build();
    // Node 1 is raised by 3 so that the bridge must slope, and FixedUpdate is called directly so
    // the bridge is laid again without running a whole frame, in which the nodes could bob.
    map->stages[1]->transform().SetPosition(Vector3(10, 3, 0));
    map->FixedUpdate();
    SceneMapBridge* b = map->bridges[0];
    // From node 0's right edge (2, y0) to node 1's left edge (8, 3).
    Vector3 e = map->stages[0]->bridgePointEnd->transform().position();
    // Node 0's height is read back because it may have bobbed during Build. If it were 0, dx = 6
    // and dy = 3 give d = 6.708, so the bridge's x scale is 6.708 / 5 = 1.342 and the end collider
    // sits 6.708 along it.
    float dx = 8 - e.x, dy = 3 - e.y;
    float d = std::sqrt(dx * dx + dy * dy);
    EXPECT_NEAR(b->bridge->transform().localScale.x, d / 5, 1e-4);
    EXPECT_NEAR(b->colliderCircleEnd->transform().localPosition.x, d, 1e-4);
    EXPECT_NEAR(b->transform().position().x, e.x, 1e-4);
    // The box collider follows the same rule as the visible bridge: a scale of 1 covers 5 units,
    // so 10 units need 2.
    b->SetDistance(10);
    EXPECT_FLOAT_EQ(b->colliderBox->transform().localScale.x, 2);
}

TEST_F(SceneMapTest, NodesBobInsideTheirBandAndClosedNodesIgnoreTheBoy) {
    Build();
    SceneMapStage* node = map->stages[0];
    // The middle is taken from the node's own limits, which are 0.6 apart, so the height may
    // differ from it by at most 0.3.
    float mid = (node->positionMinY + node->positionMaxY) / 2;
    EXPECT_NEAR(node->positionMaxY - node->positionMinY, 0.6f, 1e-4);
    EXPECT_GE(node->positionChangeSpeed, 0.1f);
    EXPECT_LE(node->positionChangeSpeed, 0.15f);
    // The height is checked after each frame, so a single overshoot at a turning point is enough
    // to fail. The ASSERT forms stop at the first one and avoid hundreds of repeated failures.
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        float y = node->transform().position().y;
        ASSERT_GE(y, mid - 0.3f - 1e-4);
        ASSERT_LE(y, mid + 0.3f + 1e-4);
    }
    // On a fresh save node 2 is closed, so the boy stepping in neither focuses it nor traces an
    // event. The one map_node counted at the end therefore belongs to node 0.
    SceneMapStage* closed = map->stages[2];
    closed->CharacterIn();
    EXPECT_FALSE(closed->isFocused());
    node->CharacterIn();
    EXPECT_TRUE(node->isFocused());
    EXPECT_EQ(Count("map_node"), 1);
}

TEST_F(SceneMapTest, SpecialNodeClockSpinsFasterWhileFocused) {
    // The special node has to be open for this test, as a closed node ignores the boy. The flag
    // does that without any beaten levels.
    GameConfig::Instance()->_unlockAllFeatures = true;
    Build();
    // The cast holds because Build makes this node with the special type.
    auto* special = static_cast<SceneMapStageSpecial*>(map->stageSpecial.get());
    EXPECT_FLOAT_EQ(special->clockArmSpeed, -90);
    special->CharacterIn();
    // Focus makes the arm four times as fast and keeps the sign, so it goes on turning the same
    // way. Leaving must restore -90 exactly, not slow it by steps.
    EXPECT_FLOAT_EQ(special->clockArmSpeed, -360);
    special->CharacterOut();
    EXPECT_FLOAT_EQ(special->clockArmSpeed, -90);
}

TEST(SceneMapStageGUITexts, ObstaclesAndTime) {
    EXPECT_EQ(SceneMapStageGUI::ObstaclesText(0, 0), "-");
    // 3 of 7 is 42.86 percent, and the text drops the fraction instead of rounding to 43. A total
    // of 0 has no percentage, so it gives a dash.
    EXPECT_EQ(SceneMapStageGUI::ObstaclesText(3, 7), "42%");
    EXPECT_EQ(SceneMapStageGUI::ObstaclesText(7, 7), "100%");
    EXPECT_EQ(SceneMapStageGUI::TimeText(0), "--:--:--");
    // 3725 seconds are 1 * 3600 + 2 * 60 + 5. Minutes and seconds are padded to two digits and the
    // hour is not; a time of 0 counts as no time and gives dashes.
    EXPECT_EQ(SceneMapStageGUI::TimeText(3725), "1:02:05");
}

}  // namespace

namespace {

// A mini map of the three stages, two level nodes each, 2 units apart.
MapLevels* MiniMap() {
    GameObject* go = GameObject::Create("MiniMap");
    // Kept off until the paths, level nodes and icon are assigned, as with the large map.
    go->SetActive(false);
    auto* mini = go->AddComponent<MapLevels>();
    for (int s = 0; s < 3; ++s) {
        GameObject* stage = GameObject::Create("Stage" + std::to_string(s));
        stage->transform().SetParent(&go->transform(), false);
        auto* path = stage->AddComponent<MapLevel>();
        for (int l = 0; l < 2; ++l) {
            GameObject* node = GameObject::Create("Level" + std::to_string(l));
            node->transform().SetParent(&stage->transform(), false);
            // The stages all stay at the origin, so level l stands at world x 2 * l in each of
            // them. The test can then compare the icon's position with 2 * level without regard to
            // the stage.
            node->transform().localPosition = Vector3(2.f * l, 0, 0);
            auto* level = node->AddComponent<MapLevelLevel>();
            level->highlight = GameObject::Create("Highlight");
            level->highlight->transform().SetParent(&node->transform(), false);
            path->levels.push_back(level);
        }
        mini->maps.push_back(path);
    }
    mini->icon = GameObject::Create("Icon");
    go->SetActive(true);
    return mini;
}

// The parameter says whether a mini map is attached; the map, the data and the helpers come from
// the base fixture.
class LevelSelectionTest : public SceneMapTest, public ::testing::WithParamInterface<bool> {};

// The screen keeps the indices itself, or hands them to its mini map and moves the icon.
TEST_P(LevelSelectionTest, ClampsAndStartsTheChosenLevel) {
    data->stages[0]->levels[0]->isBeaten = true;
    Build();
    ScreenSelectLevel* sl = map->screenSelectLevel;
    MapLevels* mini = GetParam() ? MiniMap() : nullptr;
    sl->mapLevels = mini;
    struct Case {
        int maxLevel;
        int expected;
    };
    // A stage has two levels, so valid indices are 0 and 1. Requests of 2 and 9 come down to 1,
    // and -3 comes up to 0. The current level starts at the highest selectable one.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{9, 1}, Case{-3, 0}}) {
        sl->Show(1, c.maxLevel);
        EXPECT_EQ(sl->maxLevelIndex, c.expected) << c.maxLevel;
        EXPECT_EQ(sl->levelIndex, c.expected) << c.maxLevel;
        if (!mini) continue;
        EXPECT_EQ(mini->stageIndex, 1);
        EXPECT_EQ(mini->levelIndex, c.expected);
        EXPECT_EQ(mini->icon->transform().position().x, 2.f * c.expected) << "the icon stands on the level";
        EXPECT_EQ(mini->maps[1]->levels[1]->highlight->activeSelf(), c.maxLevel >= 1) << "highlights from the value passed";
    }
    // Opens on level 1, so the first move right has nowhere to go. Of the two moves left, the
    // first reaches 0 and the second must stay there instead of going to -1 or wrapping round. One
    // move right then returns to level 1 for the selection.
    sl->Show(0, 1);
    sl->OnMoveRight();
    EXPECT_EQ(sl->levelIndex, 1);  // no further than the highest selectable level
    sl->OnMoveLeft();
    sl->OnMoveLeft();
    EXPECT_EQ(sl->levelIndex, 0);
    sl->OnMoveRight();
    sl->OnSelectLevel();  // the map's handler starts level 1 of stage 0
    EXPECT_TRUE(map->isHalted);
    EXPECT_EQ(Globals::currentStageIndex, 0);
    EXPECT_FALSE(Globals::isStageStartedAtBeginning);
}

// Bool gives false and true, so the same checks run once without the mini map and once with it.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutMiniMap, LevelSelectionTest, ::testing::Bool());

TEST(ScreenSelectLevelTexts, TimeOfDay) {
    // Midnight keeps hour 00 and noon stays 12, while later hours lose 12, so 23:30 becomes 11:30
    // p.m. These cases sit on both sides of the switch at noon.
    EXPECT_EQ(ScreenSelectLevelInfo::TimeOfDay(0, 5), "00:05 a.m.");
    EXPECT_EQ(ScreenSelectLevelInfo::TimeOfDay(11, 59), "11:59 a.m.");
    EXPECT_EQ(ScreenSelectLevelInfo::TimeOfDay(12, 0), "12:00 p.m.");
    EXPECT_EQ(ScreenSelectLevelInfo::TimeOfDay(23, 30), "11:30 p.m.");
}

TEST_F(SceneMapTest, RecordPanelShowsTheFirstThreeMementosCentred) {
    GameObject* panel = GameObject::Create("Record");
    // The panel is off until its slot and text are assigned, because its start makes the three
    // mementos from that one slot.
    panel->SetActive(false);
    auto* record = panel->AddComponent<ScreenSelectLevelRecord>();
    GameObject* slot = GameObject::Create("Slot");
    slot->transform().SetParent(&panel->transform(), false);
    // The name matters: the picture is looked up below as a child called "icon".
    GameObject* icon = GameObject::Create("icon");
    icon->transform().SetParent(&slot->transform(), false);
    icon->AddComponent<SpriteRenderer>();
    record->memento = slot;
    record->textBestTime = GameObject::Create("Best")->AddComponent<TextMesh>();
    panel->SetActive(true);
    // Stops the test here if the slots were not made, since the code below indexes them directly.
    ASSERT_EQ(record->mementos.size(), 3u);

    LevelData level;
    for (int i = 0; i < 5; ++i) {
        auto m = std::make_shared<MementoData>();
        m->icon = "checkpoint";  // any named sprite
        m->isUnlocked = i == 0;
        level.mementos.push_back(m);
    }
    record->SetLevel(&level);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(record->mementos[i]->activeSelf()) << i;
    // Shown slots are 0.8 apart around the middle: three stand at -0.8, 0 and 0.8. The count used
    // is the number shown, 3, and not the 5 the level has.
    EXPECT_FLOAT_EQ(record->mementos[0]->transform().localPosition.x, -0.8f);
    EXPECT_FLOAT_EQ(record->mementos[2]->transform().localPosition.x, 0.8f);
    EXPECT_EQ(record->textBestTime->text, "--:--");  // not beaten
    auto iconOf = [&](int i) {
        return record->mementos[i]->transform().Find("icon")->gameObject()->GetComponent<SpriteRenderer>()->sprite;
    };
    EXPECT_TRUE(static_cast<bool>(iconOf(0)));
    EXPECT_FALSE(static_cast<bool>(iconOf(1)));  // locked: no picture

    // The same panel is filled again with a shorter list. The slots left from the first filling
    // must be hidden, and the one that remains moves from -0.8 to 0.
    level.mementos.resize(1);
    record->SetLevel(&level);
    EXPECT_TRUE(record->mementos[0]->activeSelf());
    EXPECT_FALSE(record->mementos[1]->activeSelf());
    EXPECT_FLOAT_EQ(record->mementos[0]->transform().localPosition.x, 0);
}

}  // namespace

namespace {

// The special-runs screen under the map, with a speed-run panel of five rows and entries.
class SpecialRunTest : public SceneMapTest {
protected:
    void BuildScreen() {
        Build();
        GameObject* sp = map->screenSpecialRun->gameObject();
        sp->transform().SetParent(&map->transform(), false);
        GameObject* pgo = GameObject::Create("SpeedRunPanel");
        pgo->transform().SetParent(&sp->transform(), false);
        speed = pgo->AddComponent<ScreenSpecialRunPanelSpeedRun>();
        GameObject* mgo = GameObject::Create("Menu");
        // The menu is switched on after its five entries are in the list, so its start finds them.
        // Progress must be set before this method, since it calls Build first.
        mgo->SetActive(false);
        mgo->transform().SetParent(&pgo->transform(), false);
        speed->menuSelector = mgo->AddComponent<MenuSelector>();
        for (int k = 0; k < 5; ++k) {
            GameObject* e = GameObject::Create("Entry" + std::to_string(k));
            e->transform().SetParent(&mgo->transform(), false);
            auto* entry = e->AddComponent<MenuSelectorMenu>();
            // The handler is given by name, so this text must match the panel's method. The tests
            // below call that method directly.
            entry->functionHandlerName = "MenuPlaySpeedRunSelected";
            speed->menuSelector->menus.push_back(entry);
            GameObject* r = GameObject::Create("Row" + std::to_string(k));
            r->transform().SetParent(&pgo->transform(), false);
            auto* row = r->AddComponent<ScreenSpecialRunPanelSpeedRunMenu>();
            row->textPlaytime = r->AddComponent<TextMesh>();
            // Rows and entries are added in the same order, so index k in both lists belongs to
            // the same stage at first. Entries can be removed later, after which a position in the
            // menu no longer gives the stage.
            speed->rows.push_back(row);
        }
        mgo->SetActive(true);
        // Takes the place of the plain speed-run tab that Build put at index 0 and leaves the
        // reality-run tab at 1.
        map->screenSpecialRun->panels[0] = speed;
    }
    int RowsShown() const {
        int n = 0;
        for (auto& r : speed->rows) n += r->gameObject()->activeSelf();
        return n;
    }
    ScreenSpecialRunPanelSpeedRun* speed = nullptr;
};

TEST_F(SpecialRunTest, OnlyActOneBeatenOffersOneSpeedRun) {
    BeatStage(0);
    BuildScreen();
    map->Stage_Selected(map->stageSpecial);
    ASSERT_TRUE(map->screenSpecialRun->isShown());
    // The fixture has five rows and five entries, but one beaten stage leaves one of each. The
    // unused rows are hidden, while the unused entries are taken out of the menu's list, so the
    // selection cannot land on them.
    EXPECT_EQ(RowsShown(), 1);
    EXPECT_EQ(speed->menuSelector->menus.size(), 1u);
    EXPECT_EQ(speed->rows[0]->textPlaytime->text, "--:--.---");
    map->screenSpecialRun->Hide();
    map->screenSpecialRun->Show();  // a second showing removes nothing more
    EXPECT_EQ(speed->menuSelector->menus.size(), 1u);
    speed->MenuPlaySpeedRunSelected();
    EXPECT_EQ(Globals::gameType, Globals::GameType::SpeedRunMode);
    EXPECT_EQ(Globals::currentStageIndex, 0);
}

TEST_F(SpecialRunTest, AnEntryAfterAGapStartsItsOwnStage) {
    BeatStage(0);
    BeatStage(2);  // act 2 not beaten
    BuildScreen();
    map->screenSpecialRun->Show();
    ASSERT_EQ(speed->menuSelector->menus.size(), 2u);
    // Stages 0 and 2 remain, so the menu positions 0 and 1 stand for stages 0 and 2. Selecting
    // position 1 has to start stage 2.
    speed->menuSelector->SelectMenu(1);
    speed->MenuPlaySpeedRunSelected();
    EXPECT_EQ(Globals::currentStageIndex, 2);  // not the entry's position, 1
}

TEST_F(SpecialRunTest, ALeftOverCloseRequestDoesNotShutTheScreenOnOpening) {
    BeatStage(0);
    BuildScreen();
    // The flag works in reverse: false asks the screen to close and true means there is no
    // request. Set before the screen opens, it must be discarded by the opening, or the screen
    // would shut within the two frames below.
    SingletonPlain<UtliData>::Instance().UIHideScreenRun = false;  // cleared by another tabbed screen
    map->screenSpecialRun->Show();
    Frames(2);
    EXPECT_TRUE(map->screenSpecialRun->isShown());
    // The same request made while the screen is open is honoured on the next frame, and the flag
    // goes back to true so that it is used once.
    SingletonPlain<UtliData>::Instance().UIHideScreenRun = false;  // the touch close button
    Frames(1);
    EXPECT_FALSE(map->screenSpecialRun->isShown());
    EXPECT_TRUE(SingletonPlain<UtliData>::Instance().UIHideScreenRun);
}

}  // namespace

namespace {

// The boy keeps the narrative bubble he carries; without one, one is spawned on him, sized to him.
TEST_F(SceneMapTest, MapScriptGivesTheBoyOneNarrativeBubble) {
    SharedEffectLibrary::Instance()->characterBubbleNarrative = Template::Load("templates/CharacterBubbleNarrative.json");
    GameObject* boy = GameObject::Create("Voviv");
    // A scale other than 1 makes the sizing visible: the local scale of 1.2 expected below comes
    // to 1.2 * 0.75 = 0.9 in the world.
    boy->transform().localScale = Vector3(0.75f, 0.75f, 1);
    auto* script = GameObject::Create("LevelMap")->AddComponent<LevelMap>();
    // The script starts before it has a boy, so the bubble checked here comes from the Reset call
    // that follows.
    Frames(1);
    script->player = boy->AddComponent<VovivCharacter>();
    script->Reset();
    ASSERT_TRUE(script->characterBubbleNarrative);
    EXPECT_EQ(script->characterBubbleNarrative->transform().parent(), &boy->transform());
    EXPECT_NEAR(script->characterBubbleNarrative->transform().localScale.x, 1.2f, 1e-5f);
    CharacterBubbleNarrative* first = script->characterBubbleNarrative.get();
    script->Reset();  // a respawn
    EXPECT_EQ(script->characterBubbleNarrative.get(), first);
    // Inactive objects are included in the search, so a second bubble that was merely hidden would
    // still be counted.
    EXPECT_EQ(boy->GetComponentsInChildren<CharacterBubbleNarrative>(true).size(), 1u);
    // The effect library is shared beyond this test, so the template is emptied again to keep
    // later tests from spawning bubbles.
    SharedEffectLibrary::Instance()->characterBubbleNarrative = Template();
}

TEST_F(SceneMapTest, MapScriptSwitchesOffPauseAndJournalAndTakesMapInput) {
    // The input manager exists before the script starts, so the script can switch it to map input
    // during the one frame that follows.
    auto* input = GameObject::Create("Input")->AddComponent<QAVInputManager>();
    GameObject* go = GameObject::Create("LevelMap");
    go->AddComponent<LevelMap>();
    Frames(1);
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    EXPECT_FALSE(gm->canBePaused);
    EXPECT_FALSE(gm->canViewData);
    EXPECT_TRUE(input->isMap);
}

}  // namespace
