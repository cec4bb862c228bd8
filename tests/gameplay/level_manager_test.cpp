// The level runtime on a small level built in code: spawn, checkpoints, death, respawn,
// the special runs, the finish and the hand-over to the next scene.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "edition/GameCesData.hpp"
#include "edition/SingletonComponent.hpp"
#include "gameplay/Level.hpp"
#include "gameplay/QAVCheckPoint.hpp"
#include "gameplay/QAVFinishLevel.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "gameplay/VovivDeadBody.hpp"
#include "gameplay/VovivDeadHead.hpp"
#include "hazards/Memento.hpp"
#include "hazards/Obstacle.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Camera.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/kit/GameManagerBase.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/store/Files.hpp"
#include "screens/QAVGUIManager.hpp"
#include "screens/ScreenDead.hpp"
#include "state/Globals.hpp"
#include "state/ItemData.hpp"
#include "state/QAVDataManager.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using Json = nlohmann::json;

// A resettable scene object that writes its name into a shared log when it is reset.
class ResetRecorder : public Component, public IRespawnListener {
    VOVIV_COMPONENT(ResetRecorder, Component)
public:
    // Borrowed from the fixture, which owns the list; while it is null a reset is not recorded.
    std::vector<std::string>* log = nullptr;
    void onPlayerRespawnInThisCheckpoint(CheckPointBase*, CharacterBehaviour*) override {
        if (log) log->push_back(gameObject()->name);
    }
};

std::string Fixture(const std::string& file) { return std::string(VOVIV_TEST_FIXTURES) + "/levelrun/" + file; }

class LevelRun : public EngineTest {
protected:
    // Passed to Frames as the real length of a frame, so 60 frames are one real second. The waits
    // below are counted from this, and at half time scale the same frames give half a scaled
    // second.
    static constexpr double kDt = 1.0 / 60.0;

    void SetUp() override {
        EngineTest::SetUp();
        Folders::SetPersistentData(dir.path());
        Folders::SetApplicationData(dir.path());
        Globals::ResetForTests();
        Globals::storyModeType = StoryModeType::Normal;
        Globals::gameNumDeaths = 3;
        // Cleared last, so anything the set-up itself traced or logged does not count towards a
        // test.
        traces.clear();
        logs.clear();
    }
    void TearDown() override {
        Globals::ResetForTests();
        EngineTest::TearDown();
    }

    // Checkpoints at x = 0, 5, 10 (kinds as given), two listeners A and B before the level
    // object, a listener C that is off at level start, a counted and an uncounted obstacle.
    void Build(std::vector<QAVCheckPoint::Kind> kinds = {QAVCheckPoint::Kind::Normal, QAVCheckPoint::Kind::Normal,
                                                         QAVCheckPoint::Kind::Normal}) {
        GameObject* ground = GameObject::Create("Ground");
        ground->layer = 8;
        ground->transform().SetPosition({5, -0.5f, 0});
        ground->AddComponent<BoxCollider2D>()->size = {40, 1};

        for (const char* name : {"A", "B", "C"}) {
            auto* r = GameObject::Create(name)->AddComponent<ResetRecorder>();
            r->log = &resets;
        }
        // Switched off before the level starts, because the level registers the listeners that are
        // active at that moment.
        GameObject::Find("C")->SetActive(false);

        data = QAVDataManager::Instance();
        counted = Obstacle_("Spikes", true, "spikes_test");
        uncounted = Obstacle_("Rock", false, "rock_test");

        GameObject* root = GameObject::Create("LevelManagers");
        // The root stays inactive while its checkpoints, level record and templates are filled in.
        // Activation starts the level and spawns the player, so anything assigned after it would
        // come too late for that.
        root->SetActive(false);
        GameObject* holder = GameObject::Create("CheckPoints");
        holder->transform().SetParent(&root->transform(), false);
        for (size_t i = 0; i < kinds.size(); ++i) {
            GameObject* go = GameObject::Create("CP" + std::to_string(i));
            go->transform().SetParent(&holder->transform(), false);
            go->transform().SetPosition({5.f * i, 1, 0});
            auto* box = go->AddComponent<BoxCollider2D>();
            box->size = {1, 3};
            box->isTrigger = true;
            auto* cp = go->AddComponent<QAVCheckPoint>();
            cp->kind = kinds[i];
            // The list is only appended to, so a test that builds more than once has to clear it
            // first or it keeps pointers to the previous level's checkpoints.
            checkpoints.push_back(cp);
        }
        level = root->AddComponent<Level>();
        level->levelData = data->GetLevel("level1a");
        manager = root->AddComponent<QAVLevelManager>();
        manager->PlayerTemplate = Template::Load(Fixture("Player.json"));
        manager->deadBodyTemplate = Template::Load(Fixture("DeadBody.json"));
        manager->deadHeadTemplate = Template::Load(Fixture("DeadHead.json"));
        // The order of this list gives the checkpoint indices, from the leftmost at x = 0 onwards.
        for (auto* cp : checkpoints) manager->QAVCheckpoints.push_back(cp);
        root->SetActive(true);
        // Taken right after activation, before a frame has run. It is a plain copy and does not
        // follow when the manager changes its player.
        player = manager->player.get();
        Frames(1, kDt);
    }

    // Gives the obstacle a fresh record of its own, so its unlocked state starts clean in each
    // build. The id is what the death event reports as its record.
    Obstacle* Obstacle_(const char* name, bool isCounted, const char* id) {
        auto* o = GameObject::Create(name)->AddComponent<Obstacle>();
        o->isObstacleStatCounted = isCounted;
        o->obstacleData = std::make_shared<ObstacleData>();
        o->obstacleData->id = id;
        return o;
    }

    // The player walks into a checkpoint's trigger.
    void Enter(QAVCheckPoint* cp) { cp->OnTriggerEnter2D(player->gameObject()->GetComponent<Collider2D>()); }

    // Collects the traced events of one name in the order they were written. Parsing is told not
    // to throw, so a line that is not JSON comes back as a discarded value, fails is_object and is
    // skipped.
    std::vector<Json> Events(const std::string& name) const {
        std::vector<Json> out;
        for (auto& line : traces) {
            Json j = Json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == name) out.push_back(j);
        }
        return out;
    }
    // Compares the name with all string fields of each sfx event, so it does not rely on which key
    // holds the sound. An event that had the name in two fields would count twice.
    int Sfx(const std::string& name) const {
        int n = 0;
        for (auto& e : Events("sfx"))
            for (auto& [k, v] : e.items())
                if (v.is_string() && v.get<std::string>() == name) ++n;
        return n;
    }
    // A missing component counts as not shown. Only the object's own switch is read, not those of
    // its parents.
    bool Shown(Component* c) const { return c && c->gameObject()->activeSelf(); }

    TempDir dir;
    QAVDataManager* data = nullptr;
    QAVLevelManager* manager = nullptr;
    Level* level = nullptr;
    VovivCharacter* player = nullptr;
    Obstacle* counted = nullptr;
    Obstacle* uncounted = nullptr;
    std::vector<QAVCheckPoint*> checkpoints;
    std::vector<std::string> resets;
};

TEST_F(LevelRun, StartSpawnsAtTheFirstCheckpointAndResetsEveryActiveListenerOnce) {
    Build();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(manager->currentCheckPointIndex(), 0);
    ASSERT_EQ(Events("spawn").size(), 1u);
    // The spawn event came out during Build, so these checks cover what activation did and the one
    // frame after it.
    EXPECT_EQ(Events("spawn")[0]["checkpoint"], 0);
    EXPECT_FLOAT_EQ(player->transform().position().x, 0);
    // The exact list checks the order and that neither listener was reset twice.
    EXPECT_EQ(resets, (std::vector<std::string>{"A", "B"}));  // C was off at level start
    EXPECT_EQ(Globals::levelNumDeaths, 0u);
    EXPECT_LT(Globals::levelTimer, 0.02f);  // reset at the start, then one frame
    EXPECT_FALSE(Shown(manager->deadBody.get()));
    EXPECT_FALSE(Shown(manager->deadHead.get()));
    EXPECT_FALSE(manager->isLevelTransition);
}

TEST_F(LevelRun, TheCurrentCheckpointOnlyMovesForward) {
    Build();
    // Nothing but the player takes a checkpoint, nor the player one authored as visited.
    auto* crate = GameObject::Create("Crate")->AddComponent<BoxCollider2D>();
    // Tagged as the player but without a character, so the tag alone must not be enough to take a
    // checkpoint.
    crate->gameObject()->tag = "Player";
    checkpoints[1]->OnTriggerEnter2D(crate);
    checkpoints[1]->hasPlayerBeenHere = true;
    Enter(checkpoints[1]);
    EXPECT_EQ(manager->currentCheckPointIndex(), 0);
    // Cleared again so that the later entry into this checkpoint is refused for its lower index
    // and not because of the flag.
    checkpoints[1]->hasPlayerBeenHere = false;

    // Goes straight from 0 to 2: a checkpoint may be skipped, the index just has to grow.
    Enter(checkpoints[2]);
    EXPECT_EQ(manager->currentCheckPointIndex(), 2);
    Enter(checkpoints[1]);  // back to an earlier one
    Enter(checkpoints[2]);  // the same one again
    EXPECT_EQ(manager->currentCheckPointIndex(), 2);
    ASSERT_EQ(Events("checkpoint").size(), 1u);
    EXPECT_EQ(Events("checkpoint")[0]["index"], 2);
    EXPECT_EQ(Sfx("sfx_checkpoint"), 1);
}

// Shows which kinds survive the start of each run: the middle Ez checkpoint stays only in a
// goldfish story, and a reality run keeps just the first checkpoint. The goldfish flavour has no
// effect once the run is a speed run.
TEST_F(LevelRun, CheckpointKindsByRun) {
    using K = QAVCheckPoint::Kind;
    struct Case {
        const char* run;
        Globals::GameType type;
        StoryModeType flavour;
        std::vector<bool> active;
    } cases[] = {
        {"story", Globals::GameType::StoryMode, StoryModeType::Normal, {true, false, true}},
        {"goldfish", Globals::GameType::StoryMode, StoryModeType::GoldFish, {true, true, true}},
        {"speed run from a goldfish slot", Globals::GameType::SpeedRunMode, StoryModeType::GoldFish, {true, false, true}},
        {"reality", Globals::GameType::RealityRunMode, StoryModeType::Normal, {true, false, false}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.run);
        // Tears down and sets up by hand, so each row gets a fresh engine and fresh globals within
        // one test.
        TearDown();
        SetUp();
        checkpoints.clear();
        resets.clear();
        // The run has to be chosen after SetUp, which resets the globals, and before Build, which
        // starts the level and picks the checkpoints from them.
        Globals::gameType = c.type;
        Globals::storyModeType = c.flavour;
        Build({K::Normal, K::Ez, K::Normal});
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(checkpoints[i]->gameObject()->activeSelf(), c.active[i]) << i;
        // The index counts the remaining checkpoints. The third one is 2 when all stay, 1 when the
        // middle one is dropped, and -1 when it is itself dropped.
        EXPECT_EQ(manager->checkPointIndexOf(checkpoints[2]), c.active[2] ? (c.active[1] ? 2 : 1) : -1);
    }
}

TEST_F(LevelRun, DeathCountsAndRespawnsOneScaledSecondLaterWithEveryListenerReset) {
    struct Case {
        bool isCounted;
    } cases[] = {{true}, {false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.isCounted ? "counted obstacle" : "uncounted obstacle");
        TearDown();
        SetUp();
        checkpoints.clear();
        resets.clear();
        Build();
        Enter(checkpoints[1]);
        // Moved away from the checkpoint at x = 5, so that finding him there later can only come
        // from the respawn.
        player->transform().SetPosition({7, 1, 0});
        const int totalBefore = data->numTotalDeaths();
        Obstacle* obstacle = c.isCounted ? counted : uncounted;
        // Drops the resets made by the level start, leaving those of the respawn.
        resets.clear();

        manager->KillPlayer(obstacle);
        manager->KillPlayer(obstacle);  // a second touch while dead counts nothing

        EXPECT_TRUE(player->isKilled());
        // The life and the level's death count change for both kinds of obstacle. Being counted
        // affects just the obstacle's unlocking and the overall total.
        EXPECT_EQ(Globals::gameNumDeaths, 2);
        EXPECT_EQ(Globals::levelNumDeaths, 1u);
        EXPECT_EQ(obstacle->obstacleData->isUnlocked, c.isCounted);
        EXPECT_EQ(data->numTotalDeaths(), totalBefore + (c.isCounted ? 1 : 0));
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
        EXPECT_TRUE(Shown(manager->deadBody.get()));
        EXPECT_TRUE(Shown(manager->deadHead.get()));
        auto deaths = Events("death");
        ASSERT_EQ(deaths.size(), 1u);
        EXPECT_EQ(deaths[0]["obstacle"], obstacle->gameObject()->name);
        EXPECT_EQ(deaths[0]["record"], obstacle->obstacleData->id);
        EXPECT_EQ(deaths[0]["counted"], c.isCounted);
        EXPECT_EQ(deaths[0]["lives"], 2);
        EXPECT_EQ(deaths[0]["levelDeaths"], 1);

        // One scaled second at half speed is two real seconds.
        Frames(114, kDt);
        EXPECT_TRUE(player->isKilled());
        EXPECT_TRUE(Events("respawn").empty());
        // The 114 frames before were 1.9 real seconds, or 0.95 scaled, so the wait was still on.
        // With these 10 it is 2.07 real and 1.03 scaled, just past it.
        Frames(10, kDt);
        EXPECT_FALSE(player->isKilled());
        ASSERT_EQ(Events("respawn").size(), 1u);
        EXPECT_EQ(Events("respawn")[0]["checkpoint"], 1);
        EXPECT_FLOAT_EQ(player->transform().position().x, 5);
        // One round of resets although KillPlayer was called twice: the second call started no
        // second restart.
        EXPECT_EQ(resets, (std::vector<std::string>{"A", "B"}));
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
        EXPECT_FALSE(Shown(manager->deadBody.get()));
        EXPECT_FALSE(Shown(manager->deadHead.get()));
    }
}

TEST_F(LevelRun, TheLastLifeOpensTheDeathScreenInsteadOfARestart) {
    // The interface is put together by hand before the level is built, with the death screen
    // assigned to the manager, so there is a screen to open when the last life goes.
    GameObject* gui = GameObject::Create("GUI");
    auto* guiManager = gui->AddComponent<QAVGUIManager>();
    GameObject* screen = GameObject::Create("ScreenDead");
    screen->transform().SetParent(&gui->transform(), false);
    guiManager->screenDead = screen->AddComponent<ScreenDead>();
    Globals::gameNumDeaths = 1;
    Build();

    manager->KillPlayer(counted);
    EXPECT_EQ(Globals::gameNumDeaths, 0);
    EXPECT_TRUE(guiManager->screenDead->isShown());
    // Three real seconds, longer than the two a normal restart takes here, so the missing respawn
    // is not merely late.
    Frames(180, kDt);
    EXPECT_TRUE(player->isKilled());
    EXPECT_TRUE(Events("respawn").empty());
}

TEST_F(LevelRun, ANarrativeRunCountsNothingAndRestartsAfterTheBubbleBlinks) {
    // Set before Build so that the level already starts in this mode.
    Globals::storyModeType = StoryModeType::Narrative;
    Build();
    const int totalBefore = data->numTotalDeaths();

    manager->KillPlayer(counted);
    EXPECT_EQ(Globals::gameNumDeaths, 3);
    EXPECT_EQ(Globals::levelNumDeaths, 0u);
    EXPECT_FALSE(counted->obstacleData->isUnlocked);
    EXPECT_EQ(data->numTotalDeaths(), totalBefore);
    EXPECT_FALSE(Shown(manager->deadBody.get()));
    EXPECT_FALSE(Shown(manager->deadHead.get()));

    // 0.1 s of scaled time at half speed: about 0.2 s of real time.
    Frames(10, kDt);
    // Ten frames are about 0.083 scaled seconds, still under the wait of 0.1; the four that follow
    // bring it to about 0.117.
    EXPECT_TRUE(player->isKilled());
    Frames(4, kDt);
    EXPECT_FALSE(player->isKilled());
    EXPECT_EQ(Events("respawn").size(), 1u);
}

TEST_F(LevelRun, ARealityRunDeathHandsOverToTheCertificateAfterSixRealSeconds) {
    Globals::gameType = Globals::GameType::RealityRunMode;
    // Stands for the time spent before this level. The recorded duration must be this plus the
    // level's own clock, here 12.5 and about half a second.
    Globals::gameTimer = 12.5f;
    Build();
    // Lets the level clock run to about half a second, so a duration that left it out would miss
    // the tolerance clearly.
    Frames(30, kDt);
    const float levelTime = Globals::levelTimer;

    manager->KillPlayer(counted);
    // Compares the shared records themselves, not their ids: the ending gets the same objects the
    // level used.
    EXPECT_EQ(Globals::realityRun_obstacle, counted->obstacleData);
    EXPECT_EQ(Globals::realityRun_level, level->levelData);
    auto& run = *data->playerData->realityRun;
    EXPECT_EQ(run.lastLevel, "level1a");
    EXPECT_EQ(run.lastObstacle, "spikes_test");
    EXPECT_NEAR(run.lastDuration, 12.5f + levelTime, 1e-4);
    EXPECT_GT(run.lastTimeStamp, 0);
    EXPECT_TRUE(manager->isLevelTransition);

    // Real-time waits: they run on even with the game stopped.
    QAVGameManager::InstanceQAV()->SetTimeScale(0);
    // 355 frames are 5.92 s, just under the six seconds; the next ten bring it to 6.08 s. Together
    // they pin the wait from both sides.
    Frames(355, kDt);
    EXPECT_TRUE(Events("scene_request").empty());
    Frames(10, kDt);
    auto requests = Events("scene_request");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["next"], "SceneEndingRealityRun");
    EXPECT_EQ(requests[0]["loading"], "SceneLoadingBlank");
    EXPECT_EQ(requests[0]["color"], "#FFFFFF");
    EXPECT_EQ(Globals::nextSceneName, "SceneEndingRealityRun");
    EXPECT_TRUE(Events("respawn").empty());
}

TEST_F(LevelRun, ARealityRunDeathOnAnObstacleWithoutARecordStillEndsTheRun) {
    Globals::gameType = Globals::GameType::RealityRunMode;
    Build();
    // Removed after the build, so the obstacle is normal in all other respects and still counted.
    counted->obstacleData = nullptr;

    manager->KillPlayer(counted);
    // Without a record the run stores an empty obstacle id and the event carries null, and neither
    // may keep the hand-over from happening.
    EXPECT_EQ(data->playerData->realityRun->lastObstacle, "");
    EXPECT_TRUE(Logged("the obstacle has no record"));
    ASSERT_EQ(Events("death").size(), 1u);
    EXPECT_TRUE(Events("death")[0]["record"].is_null());
    Frames(6 * 60 + 10, kDt);
    EXPECT_EQ(Events("scene_request").size(), 1u);
}

TEST_F(LevelRun, TouchingTheFinishRecordsTheLevelAndHandsOver) {
    Build();
    GameObject* go = GameObject::Create("Finish");
    auto* finish = go->AddComponent<QAVFinishLevel>();
    finish->nextLevel = "SceneLevel1b";
    // One death first, so that the record has a death to take over. The 130 frames, about 2.17 s,
    // outlast the restart, and the boy is alive when he touches the finish.
    manager->KillPlayer(uncounted);
    Frames(130, kDt);
    // Read just before the touch, with no frame in between, so it is the exact time the finish has
    // to add and report.
    const float time = Globals::levelTimer;
    auto record = level->levelData;
    // The play time is added to what the record already had, so the earlier total is needed for
    // the comparison.
    const float totalTime = record->totalPlayTime;

    finish->OnTriggerEnter2D(player->gameObject()->GetComponent<Collider2D>());
    EXPECT_TRUE(record->isBeaten);
    EXPECT_FLOAT_EQ(record->totalPlayTime, totalTime + time);
    EXPECT_EQ(record->totalDeaths, 1u);
    auto finished = Events("level_finished");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0]["level"], "level1a");
    EXPECT_EQ(finished[0]["deaths"], 1);
    EXPECT_NEAR(finished[0]["time"].get<double>(), time, 1e-4);
    EXPECT_FALSE(GameManagerBase::Instance()->CanMove);
    EXPECT_TRUE(manager->isLevelTransition);
    EXPECT_EQ(Sfx("sfx_finish_level"), 1);

    // 40 frames are 0.67 s, still before the hand-over; ten more make 0.83 s, just after it.
    Frames(40, kDt);  // 0.75 s of real time
    EXPECT_TRUE(Events("scene_request").empty());
    Frames(10, kDt);
    auto requests = Events("scene_request");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["next"], "SceneLevel1b");
    EXPECT_EQ(requests[0]["loading"], "SceneLoadingLevel");
    EXPECT_EQ(Globals::nextSceneName, "SceneLevel1b");
    EXPECT_EQ(Globals::lastFaderColor, Color::white());
}

// The first three rows give the order of choice: forced loads the next scene directly, then the
// blank loading scene, and the picture when no flag applies. The speed-run rows show that an
// ending is swapped for its speed-run scene and that a separate speed-run target replaces the
// normal one.
TEST_F(LevelRun, TheHandOverPicksItsLoadingScene) {
    struct Case {
        const char* name;
        Globals::GameType type;
        std::string nextLevel, nextLevelSpeedRun;
        bool levelInbetween, withBlankLoading, isForced;
        std::string next;
        // Held as JSON so that a row can expect null, which the event carries when the next scene
        // is loaded without a loading scene.
        Json loading;
    } cases[] = {
        {"direct load wins", Globals::GameType::StoryMode, "SceneLevel1c", "", true, true, true, "SceneLevel1c", nullptr},
        {"blank", Globals::GameType::StoryMode, "SceneLevel1c", "", true, true, false, "SceneLevel1c", "SceneLoadingBlank"},
        {"picture", Globals::GameType::StoryMode, "SceneEnding", "", false, false, false, "SceneEnding", "SceneLoading"},
        {"speed run ending", Globals::GameType::SpeedRunMode, "SceneEnding", "", false, false, false,
         "SceneEndingSpeedRun", "SceneLoading"},
        {"speed run target", Globals::GameType::SpeedRunMode, "SceneLevel1c", "SceneLevel1d", false, false, false,
         "SceneLevel1d", "SceneLoadingLevel"},  // the speed-run flags apply: between levels
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // These are pointers into the level torn down above; Build would append the new ones
        // behind them.
        checkpoints.clear();
        Globals::gameType = c.type;
        Build();
        auto* finish = GameObject::Create("Finish")->AddComponent<QAVFinishLevel>();
        finish->nextLevel = c.nextLevel;
        finish->nextLevelSpeedRun = c.nextLevelSpeedRun;
        finish->levelInbetween = c.levelInbetween;
        finish->withBlankLoading = c.withBlankLoading;
        finish->isForced = c.isForced;
        finish->faderColor = Color::black();
        finish->GoToNextLevel();
        // 50 frames are 0.83 s, past the 0.75 s the hand-over waits.
        Frames(50, kDt);
        auto requests = Events("scene_request");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0]["next"], c.next);
        EXPECT_EQ(requests[0]["loading"], c.loading);
        EXPECT_EQ(requests[0]["color"], "#000000");
        EXPECT_EQ(Globals::nextSceneName, c.next);
    }
}

TEST_F(LevelRun, ANarrativeSlotDoesNotFinishTheLevelButOffersTheWayToTheMap) {
    Globals::storyModeType = StoryModeType::Narrative;
    Build();
    auto* finish = GameObject::Create("Finish")->AddComponent<QAVFinishLevel>();
    finish->nextLevel = "SceneLevel1b";
    // The record outlives the level, which goes with its scene once the loading scene runs.
    auto record = level->levelData;
    finish->GoToNextLevel();
    // A full second, longer than the normal hand-over takes, so a finish that went through would
    // have shown its request by now.
    Frames(60, kDt);
    EXPECT_FALSE(record->isBeaten);
    EXPECT_TRUE(Events("scene_request").empty());

    // The button answers what the finish offered. Only after this does a scene request appear, and
    // it leads to the map and not to the finish's next level.
    SingletonComponent<GameCesData>::Instance()->HeyBtnInfo();
    Frames(70, kDt);
    auto requests = Events("scene_request");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["next"], "SceneMap");
    EXPECT_EQ(requests[0]["loading"], "SceneLoadingBlank");
    // Leaving for the map still does not mark the level as beaten.
    EXPECT_FALSE(record->isBeaten);
}

TEST_F(LevelRun, ARealityRunDeathInALevelOfNoStageDoesNotEndTheRun) {
    Globals::gameType = Globals::GameType::RealityRunMode;
    Build();
    auto intro = std::make_shared<LevelData>();  // like the intro level: no stage holds it
    intro->id = "level0";
    // Swapped in after the build, so only the level's record differs from the reality-run test
    // that does end the run.
    level->levelData = intro;
    Frames(5, kDt);
    manager->KillPlayer(counted);
    EXPECT_FALSE(manager->isLevelTransition);
    EXPECT_EQ(Globals::realityRun_level, nullptr);
    // 400 frames are 6.67 s, more than the six seconds after which a reality run hands over.
    Frames(400, kDt);
    EXPECT_TRUE(Events("scene_request").empty());
}

// The slot's narrative flavour blocks the finish in story mode; with the speed-run type set the
// same slot has to hand over normally.
TEST_F(LevelRun, ASpeedRunFromANarrativeSlotFinishesItsLevels) {
    Globals::storyModeType = StoryModeType::Narrative;
    Globals::gameType = Globals::GameType::SpeedRunMode;
    Build();
    auto* finish = GameObject::Create("Finish")->AddComponent<QAVFinishLevel>();
    finish->nextLevel = "SceneLevel1b";
    finish->GoToNextLevel();
    Frames(60, kDt);
    EXPECT_EQ(Events("scene_request").size(), 1u);
}

TEST_F(LevelRun, ALevelWithoutARecordFinishesAndHandsOver) {
    Build();
    // Removed after the start, so that just the finish has to cope without it. It logs the missing
    // record and must still request the next scene.
    level->levelData = nullptr;
    auto* finish = GameObject::Create("Finish")->AddComponent<QAVFinishLevel>();
    finish->nextLevel = "SceneLevel1b";
    finish->GoToNextLevel();
    EXPECT_TRUE(Logged("the level has no record"));
    Frames(50, kDt);
    EXPECT_EQ(Events("scene_request").size(), 1u);
}

TEST_F(LevelRun, ClocksRunOnRealTimeAndSkipHitches) {
    Build();
    const float start = Globals::levelTimer;
    QAVGameManager::InstanceQAV()->SetTimeScale(0);  // as under the pause screen
    // Half a second of real time with the game stopped; a clock fed from scaled time would not
    // have moved.
    Frames(30, kDt);
    EXPECT_NEAR(Globals::levelTimer - start, 0.5f, 1e-3);
    // A single frame of 0.6 s is dropped whole and not shortened to some maximum, so the clock
    // stays exactly where it was.
    Frames(1, 0.6);  // a hitch adds nothing
    EXPECT_NEAR(Globals::levelTimer - start, 0.5f, 1e-3);
    // False means the application resumes. The frame after it has a normal length, so only this
    // call can make the clock skip it.
    manager->OnApplicationPause(false);
    Frames(1, kDt);  // nor does the first frame after the application resumes
    EXPECT_NEAR(Globals::levelTimer - start, 0.5f, 1e-3);
}

TEST_F(LevelRun, TheRKeyFlipsTheTimeScaleExceptWhilePaused) {
    Build();
    // The key is held and never released in this test. The scale flips in each frame it is down: 1
    // to 10 in the first, back to 1 in the second.
    Input::SetKey(KeyCode::R, true);
    Frames(1, kDt);
    EXPECT_FLOAT_EQ(Time::timeScale(), 10);
    Frames(1, kDt);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    // The key is still down here, so it is the pause that keeps the scale at 0 over the next two
    // frames.
    GameManagerBase::Instance()->Paused = true;
    Time::SetTimeScale(0);
    Frames(2, kDt);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
}

TEST_F(LevelRun, TheTKeyAddsACheckpointAtThePlayerThatIsCurrentAtOnce) {
    Build();
    Enter(checkpoints[1]);
    player->transform().SetPosition({7, 1, 0});
    // Down for a single frame and then released, so that one checkpoint is added.
    Input::SetKey(KeyCode::T, true);
    Frames(1, kDt);
    Input::SetKey(KeyCode::T, false);
    // The new checkpoint goes in right after the current one: 1 was current, so it becomes 2 and
    // the old third one moves from 2 to 3.
    EXPECT_EQ(manager->currentCheckPointIndex(), 2);
    auto* added = manager->currentCheckPoint();
    ASSERT_NE(added, nullptr);
    EXPECT_NE(added, checkpoints[2]);
    EXPECT_FLOAT_EQ(added->transform().position().x, 7);
    EXPECT_EQ(manager->checkPointIndexOf(checkpoints[2]), 3);
    // One sound for entering the second checkpoint and one for the added one.
    EXPECT_EQ(Sfx("sfx_checkpoint"), 2);
    // Every active listener was registered with it: a respawn there resets them.
    resets.clear();
    // Called directly, without a death, so the resets can only come from the checkpoint that is
    // current now.
    manager->Restart();
    EXPECT_EQ(resets, (std::vector<std::string>{"A", "B"}));
}

TEST_F(LevelRun, AMementoIsKeptOnlyWhenItsCountdownEndsAlive) {
    Build();
    auto* memento = GameObject::Create("Memento")->AddComponent<Memento>();
    memento->memento = std::make_shared<MementoData>();
    memento->memento->id = "memento_test";

    manager->MementoObtained(memento);
    // One second of a countdown of 1.5 s, so the death falls inside it.
    Frames(60, kDt);  // 0.5 s left
    manager->KillPlayer(uncounted);
    EXPECT_FALSE(memento->memento->isUnlocked);
    EXPECT_FALSE(manager->mementoProcessing);
    EXPECT_TRUE(!manager->audioMemento || !manager->audioMemento->isPlaying());  // the tick stopped
    // Past the restart and well past what was left of the countdown: a death must cancel it, not
    // just delay it.
    Frames(130, kDt);
    EXPECT_FALSE(memento->memento->isUnlocked);

    // Picked up again, and a second pick-up during the countdown leaves no tick behind.
    manager->MementoObtained(memento);
    // Copied before the second pick-up, which may put a new source in the manager's field; without
    // the copy the first tick could no longer be checked.
    Ref<AudioSource> firstTick = manager->audioMemento;
    manager->MementoObtained(memento);
    EXPECT_TRUE(!firstTick || !firstTick->isPlaying());
    // 95 frames are 1.58 s from the second pick-up, just past a full countdown.
    Frames(95, kDt);
    EXPECT_TRUE(memento->memento->isUnlocked);
    EXPECT_EQ(Globals::lastMementoObtained, memento->memento);
    // Three pick-ups, one success: the one cut short by the death and the one replaced by the next
    // must not sound.
    EXPECT_EQ(Sfx("sfx_memento_success"), 1);
    EXPECT_FALSE(manager->mementoProcessing);
}

TEST_F(LevelRun, ChangingTheBoundsBoxSwitchesBoxesAndPinsTheZoom) {
    GameObject* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    auto* camera = cam->AddComponent<QAVCameraController>();
    // Makes a box with its trigger collider in place before the limits component is added, since
    // that component works on the collider's area.
    auto box = [](const char* name, float x) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition({x, 0, 0});
        auto* c = go->AddComponent<BoxCollider2D>();
        c->size = {20, 12};
        c->isTrigger = true;
        return go->AddComponent<LevelLimitsBox>();
    };
    LevelLimitsBox* first = box("Bounds", 0);
    // The tag is how the level start finds its box, so it has to be set before Build; the second
    // box carries none and is off.
    first->gameObject()->tag = "LevelBounds";
    LevelLimitsBox* second = box("Bounds2", 30);
    second->gameObject()->SetActive(false);
    Build();
    ASSERT_EQ(manager->levelBounds.get(), first);
    const float zoom = camera->_Zoom;

    // Asks for 9 so that a zoom change would show, but the box is already in use and the call has
    // to end before it gets to the zoom.
    manager->ChangeLevelBounds(first, 9);  // the box in use: nothing, not even the zoom
    EXPECT_FLOAT_EQ(camera->_Zoom, zoom);

    manager->ChangeLevelBounds(second, 7);
    EXPECT_EQ(manager->levelBounds.get(), second);
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(camera->_Zoom, 7);
    // The minimum and maximum are set to the same value as the zoom, which leaves the camera no
    // range to move in.
    EXPECT_FLOAT_EQ(camera->MinimumZoom, 7);
    EXPECT_FLOAT_EQ(camera->MaximumZoom, 7);
    EXPECT_EQ(Globals::levelBounds.get(), first);  // the death screen restores the starting box
}

TEST_F(LevelRun, ChangePlayerSwapsTheBoyInPlaceForEveryone) {
    GameObject* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    auto* camera = cam->AddComponent<QAVCameraController>();
    Build();
    // Kept because the manager's player changes below, and the old boy must be switched off, not
    // left beside the new one.
    VovivCharacter* old = player;
    old->transform().SetPosition({3, 2, 0});

    manager->ChangePlayer(Template::Load(Fixture("Player.json")), false);
    VovivCharacter* now = manager->player.get();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, old);
    EXPECT_FALSE(old->gameObject()->activeSelf());
    EXPECT_EQ(now->transform().position(), Vector3(3, 2, 0));
    // The player is held in several places: the manager, the game manager and the camera's target.
    // Each has to be moved over, or that holder would go on using the switched-off boy.
    EXPECT_EQ(manager->playerBehaviour(), now);
    EXPECT_EQ(GameManagerBase::Instance()->Player.get(), now);
    EXPECT_EQ(camera->Target.get(), &now->transform());
}

}  // namespace
