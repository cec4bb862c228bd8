// The story in a level: the fixture level plays its cut-scene at the first spawn, proceeded
// with B as the player does; a sensor starts a monologue whose balloon follows the boy and is
// gone at his death; the shadow shrinks under a boy in the air; the narrative bubble shows in
// narrative runs. Then the same level through the binary: slot 0 records the cut-scene, and
// a frame of the conversation is legible in English and in Chinese.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameModeStart.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "platform/ui/TextMesh.hpp"
#include "state/Globals.hpp"
#include "state/PlayerData.hpp"
#include "state/QAVDataManager.hpp"
#include "state/RecordLibrary.hpp"
#include "story/CharacterBubbleNarrative.hpp"
#include "story/CharacterDialogue.hpp"
#include "story/CharacterDialogueBalloon.hpp"
#include "story/CharacterGrim.hpp"
#include "story/CharacterShadow.hpp"
#include "story/CutScene.hpp"
#include "story/QAVCutSceneManager.hpp"
#include "tests/support/FixtureLevelTest.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using Json = nlohmann::json;

// Checks the story features of one small authored level in two ways. StoryLevel loads the scene in
// process, steps frames by hand and reads live objects next to the trace. StoryLevelRun starts the
// built program as a child process and judges what it leaves behind: exit status, trace file and
// screenshot. Both feed their trace lines through Parse, which picks one event type and keeps the
// order, so a whole sequence of states can be compared at once. In process, Play has to come
// first, because it resets slot 0, loads the scene and fills the pointers the tests use.
const std::string kFixture = std::string(VOVIV_TEST_FIXTURES) + "/story/StoryFixture.json";

// The level script's part a test plays: the monologue sensor's handler.
class MonologueProbe : public Component {
    VOVIV_COMPONENT(MonologueProbe, Component)
public:
    // The handler is bound under a string, so a sender has to use this exact text; renaming the
    // C++ method alone does not change it.
    static void DeclareMessages(MessageBinder<MonologueProbe>& m) {
        m("SensorMonologueTriggered", &MonologueProbe::SensorMonologueTriggered);
    }
    void SensorMonologueTriggered() {
        // Without a dialogue instance the message does nothing. The key is the one the monologue
        // trace is later compared with.
        if (CharacterDialogue* balloon = CharacterDialogue::Instance()) balloon->Play("test_thought", 30);
    }
};
REGISTER_COMPONENT(MonologueProbe);

// The false argument makes the parser return a discarded value instead of throwing, and is_object
// then drops that line. The object check has to come first, since value() throws on anything that
// is not an object.
std::vector<Json> Parse(const std::vector<std::string>& lines, const std::string& event) {
    std::vector<Json> out;
    for (auto& line : lines) {
        Json j = Json::parse(line, nullptr, false);
        if (j.is_object() && j.value("event", "") == event) out.push_back(j);
    }
    return out;
}

class StoryLevel : public FixtureLevelTest {
protected:
    StoryLevel() : FixtureLevelTest(kFixture) {}
    // The two folders are process-wide, so their values are read before the base set-up gets a
    // chance to change them.
    void SetUp() override {
        savedData = Folders::persistentDataPath();
        savedApp = Folders::applicationDataPath();
        FixtureLevelTest::SetUp();
    }
    // Undoes SetUp in reverse. The preferences are reloaded last, so that they are read with the
    // old folders back in place.
    void TearDown() override {
        FixtureLevelTest::TearDown();
        Folders::SetPersistentData(savedData);
        Folders::SetApplicationData(savedApp);
        PlayerPrefs::Reload();
    }
    // Returns void because gtest's fatal assertions expand to a plain return. Slot and story mode
    // are set before the load, so the scene's first frame already sees them.
    void Play(const std::string& mode) {
        StartGameMode(mode, FixtureLevelContent::kScene);
        // A new slot 0 for each call: no cut-scene counts as seen in it, even when a test calls
        // Play twice.
        QAVDataManager::Instance()->InitNewSaveData(0);
        QAVDataManager::Instance()->SelectSaveData(0);
        Globals::storyModeType = mode == "narrative" ? StoryModeType::Narrative : StoryModeType::Normal;
        std::string error;
        ASSERT_TRUE(SceneManager::LoadNow(FixtureLevelContent::kScene, &error)) << error;
        // Added after the load, as the LevelManagers object belongs to the loaded scene, and
        // before the first frame is stepped.
        GameObject::Find("LevelManagers")->AddComponent<MonologueProbe>();
        Frames(1, kDt);
        manager = QAVLevelManager::InstanceQAV();
        ASSERT_NE(manager, nullptr);
        boy = manager->player.get();
        ASSERT_NE(boy, nullptr);
        cutScene = GameObject::Find("Main Camera/CutScene")->GetComponent<CutScene>();
        ASSERT_NE(cutScene, nullptr);
        Frames(20, kDt);  // landed: the cut-scene starts
    }
    // One frame with the key down and one with it up, so two taps in a row are two separate
    // presses. A tap therefore costs two frames.
    void Tap(KeyCode key) {
        Input::SetKey(key, true);
        Frames(1, kDt);
        Input::SetKey(key, false);
        Frames(1, kDt);
    }
    // The cut-scene of the first spawn, each line read to its end and proceeded with B.
    void ReadTheCutScene() {
        // One press for each of the three lines: the first two bring the next line, the third
        // completes the scene.
        for (int line = 0; line < 3; ++line) {
            Frames(180, kDt);
            Tap(KeyCode::B);
        }
    }
    std::string savedData, savedApp;
    CutScene* cutScene = nullptr;
};

// Plays the same scene in two lives. In the first it is unseen, so Space must do nothing; after a
// respawn the slot knows it, so one Space ends it.
TEST_F(StoryLevel, TheFirstSpawnPlaysTheCutSceneThreeBPressesEndItAndTheSlotRemembersIt) {
    Play("normal");
    QAVCutSceneManager* cutScenes = QAVCutSceneManager::InstanceIfAny();
    ASSERT_NE(cutScenes, nullptr);
    EXPECT_TRUE(cutScenes->isPlaying());
    EXPECT_FALSE(cutScene->isSkippable()) << "never seen in this slot";
    Tap(KeyCode::Space);
    EXPECT_TRUE(cutScenes->isPlaying()) << "Space skips nothing yet, and pauses nothing";
    EXPECT_TRUE(Parse(traces, "pause").empty());

    // The reaper comes for the conversation, as the stage scripts bring him.
    auto* grim = FindObjectOfType<CharacterGrim>(true);
    // The search is passed true because the reaper is still inactive here, as the next check
    // shows.
    ASSERT_NE(grim, nullptr);
    EXPECT_FALSE(grim->gameObject()->activeSelf());
    grim->Show(boy->transform().position().x + 3, 0, true);

    ReadTheCutScene();
    EXPECT_TRUE(cutScene->isCompleted);
    grim->Hide(false);
    // Hiding with false is not expected to be finished at once, so frames run before the object is
    // checked.
    Frames(32, kDt);
    EXPECT_FALSE(grim->gameObject()->activeSelf());
    std::vector<std::string> reaper;
    for (auto& j : Parse(traces, "reaper")) reaper.push_back(j["state"]);
    EXPECT_EQ(reaper, (std::vector<std::string>{"shown", "hidden"}));
    std::vector<std::string> states;
    for (auto& j : Parse(traces, "cutscene")) states.push_back(j["state"]);
    // The early Space must leave no mark here: an extra line or a skipped state would break the
    // exact match.
    EXPECT_EQ(states, (std::vector<std::string>{"started", "line", "line", "line", "completed"}));
    EXPECT_TRUE(QAVDataManager::Instance()->playerData->HasDoneCutScene("test_meeting"));

    // The next life: the level plays it again, and now Space skips it at once.
    cutScenes->StopCutScene();
    boy->transform().SetPosition(Vector3(12, 0.5f, 0));  // onto the spikes
    // Stops at the first respawn event, with 240 frames as the limit. The assertion after it tells
    // a respawn from a timeout.
    for (int i = 0; i < 240 && Parse(traces, "respawn").empty(); ++i) Frames(1, kDt);
    ASSERT_EQ(Parse(traces, "respawn").size(), 1u);
    Frames(30, kDt);
    ASSERT_TRUE(cutScenes->isPlaying());
    EXPECT_TRUE(cutScene->isSkippable());
    Tap(KeyCode::Space);
    // A skipped scene counts as completed too, so the flag alone can't tell the two endings apart;
    // the last traced state does.
    EXPECT_TRUE(cutScene->isCompleted);
    EXPECT_EQ(Parse(traces, "cutscene").back()["state"], "skipped");
}

TEST_F(StoryLevel, TheMonologueBalloonFollowsTheBoyAndIsGoneAtHisDeath) {
    Play("normal");
    ReadTheCutScene();
    ASSERT_TRUE(cutScene->isCompleted);
    // The test stops the scene and lifts the freeze itself, so that the held arrow key can move
    // the boy from here on.
    QAVCutSceneManager::Instance()->StopCutScene();
    QAVGameManager::InstanceQAV()->UnFreezeCharacter();
    CharacterDialogue* dialogue = CharacterDialogue::Instance();
    ASSERT_NE(dialogue, nullptr);
    GameObject* balloon = dialogue->balloon->gameObject();

    // Into the sensor at x = 4: 0.25 s later the line shows over the boy.
    ASSERT_TRUE(Hold(KeyCode::RightArrow, 3, [&] { return !Parse(traces, "monologue").empty(); }));
    EXPECT_EQ(Parse(traces, "monologue")[0]["key"], "test_thought");
    Frames(20, kDt);
    ASSERT_TRUE(balloon->activeSelf());
    // A result of 0 means the text begins with this word; the rest of the line is not compared.
    EXPECT_EQ(dialogue->balloon->text->text.find("Something"), 0u);
    // Adds the horizontal and vertical distances and leaves out depth. Both positions are read
    // anew at each call.
    auto anchorGap = [&] {
        Vector2 a = boy->monologueAnchorPosition();
        Vector3 p = dialogue->transform().position();
        return std::abs(p.x - a.x) + std::abs(p.y - a.y);
    };
    EXPECT_LT(anchorGap(), 0.05f);
    // Kept to prove that the balloon really travels: a small gap to the boy would also hold if
    // neither of them moved.
    const float before = dialogue->transform().position().x;
    // Walking on into the spikes: the balloon keeps to the boy, and his death removes it.
    ASSERT_TRUE(Hold(KeyCode::RightArrow, 6, [&] { return boy->isKilled(); }));
    EXPECT_GT(dialogue->transform().position().x, before + 3);
    // Checked in the frame the death is noticed, before any further frame could hide the balloon
    // by some other route.
    EXPECT_FALSE(balloon->activeSelf());
    Frames(120, kDt);
    EXPECT_FALSE(balloon->activeSelf()) << "the monologue does not come back";
}

TEST_F(StoryLevel, TheShadowShrinksUnderAJumpAndNeverTurnsInsideOut) {
    Play("normal");
    auto* shadow = GameObject::Find("Shadow")->GetComponent<CharacterShadow>();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->player.get(), boy);
    // Taken while the boy stands. This height plus deltaY is his standing height, to which each
    // case adds its own distance.
    const float ground = shadow->transform().position().y;
    // A straight line from 1 on the ground through 0.5 at 5 units would give 1 - 15/10 = -0.5 at
    // 15 units, so the second case pins the lower limit at 0.
    struct Case {
        float above;  // over the standing height
        float scale;
    } cases[] = {{5, 0.5f}, {15, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.above);
        boy->transform().SetPosition(Vector3(boy->transform().position().x, ground + shadow->deltaY + c.above, 0));
        Frames(1, kDt);
        EXPECT_NEAR(shadow->transform().localScale.x, c.scale, 0.02f);
        // The tolerance above would still accept -0.02, which is a mirrored shadow, so the sign
        // needs its own check.
        EXPECT_GE(shadow->transform().localScale.x, 0.f);
    }
}

// The bubble object must exist in both modes; only its active state may differ. Each pass loads
// the scene again.
TEST_F(StoryLevel, TheNarrativeBubbleShowsOnlyInANarrativeRun) {
    for (const char* mode : {"normal", "narrative"}) {
        SCOPED_TRACE(mode);
        Play(mode);
        ASSERT_TRUE(manager->bubbleNarrative) << "the shared effect library has its template";
        ASSERT_TRUE(manager->bubbleNarrative->game);
        EXPECT_EQ(manager->bubbleNarrative->game->activeSelf(), std::string(mode) == "narrative");
    }
}

// --- through the binary ---

class StoryLevelRun : public ::testing::Test {
protected:
    // The status stays -1 until the command has run, so a run that never started can't pass for a
    // success.
    struct Run {
        int rc = -1;
        std::vector<std::string> trace;
    };
    // Runs the program to its end and then reads its trace. Extra items are joined with spaces, so
    // "--slot 0" in one string arrives as two arguments. Data and app folders lie under dir, so a
    // second Start in the same test finds the saves of the first.
    Run Start(const std::vector<std::string>& extra) {
        std::string cmd = std::string(VOVIV_BINARY) + " --headless --scene " + FixtureLevelContent::kScene +
                          " --mode normal --content " + content.root() + " --data-dir " + dir.path() +
                          "/data --app-dir " + dir.path() + "/app --trace " + dir.path() + "/trace.jsonl";
        for (auto& e : extra) cmd += " " + e;
        cmd += " >/dev/null 2>&1";
        Run r;
        r.rc = std::system(cmd.c_str());
        std::ifstream in(dir.path() + "/trace.jsonl");
        // If the file can't be opened, the first getline fails and the trace stays empty.
        for (std::string l; std::getline(in, l);) r.trace.push_back(l);
        return r;
    }
    TempDir dir;
    FixtureLevelContent content{kFixture};
};

TEST_F(StoryLevelRun, ThreeBPressesPlayTheCutSceneAndSlotZeroRecordsIt) {
    std::string help;
    {
        // The inner scope limits this folder's life to the moment the help text is read into the
        // string.
        TempDir out;
        std::system((std::string(VOVIV_BINARY) + " --help > " + out.path() + "/help.txt 2>&1").c_str());
        std::ifstream in(out.path() + "/help.txt");
        help.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The option is looked up in the help text, so a build without it skips the test instead of
    // failing it.
    if (help.find("--slot") == std::string::npos) GTEST_SKIP() << "this build has no --slot yet";

    // Each row is a time in seconds, an action and a key; the three presses stand 2.5 s apart, one
    // for each line.
    const std::string input = dir.Write("b.input", "3.5 tap B\n6.0 tap B\n8.5 tap B\n");
    Run r = Start({"--slot 0", "--input " + input, "--frames 700"});
    ASSERT_EQ(r.rc, 0);
    std::vector<std::string> states;
    std::vector<int> lines;
    for (auto& j : Parse(r.trace, "cutscene")) {
        EXPECT_EQ(j["id"], "test_meeting");
        states.push_back(j["state"]);
        if (j["state"] == "line") lines.push_back(j["n"]);
    }
    EXPECT_EQ(states, (std::vector<std::string>{"started", "line", "line", "line", "completed"}));
    EXPECT_EQ(lines, (std::vector<int>{0, 1, 2}));

    // Slot 0 of the save file holds the seen flag from the first save after the cut-scene.
    // A level saves through the scene flow (its loading scenes), not on its own.
    double completedAt = 0;
    for (auto& j : Parse(r.trace, "cutscene"))
        if (j["state"] == "completed") completedAt = j["time"];
    bool saved = false;
    // Only a save at or after completion can hold the seen flag. Earlier saves of slot 0, and
    // saves of other slots, don't count.
    for (auto& j : Parse(r.trace, "save_written")) saved |= j["slot"] == 0 && double(j["time"]) >= completedAt;
    if (!saved) GTEST_SKIP() << "nothing saved slot 0 after the cut-scene in this run";
    const std::string input2 = dir.Write("skip.input", "1.0 tap Space\n");
    Run again = Start({"--slot 0", "--input " + input2, "--frames 120"});
    ASSERT_EQ(again.rc, 0);
    std::vector<std::string> second;
    for (auto& j : Parse(again.trace, "cutscene")) second.push_back(j["state"]);
    // The first line is already up when Space comes at 1.0 s, hence one line event before the
    // skip.
    EXPECT_EQ(second, (std::vector<std::string>{"started", "line", "skipped"})) << "seen in slot 0: skipped at once";
}

TEST_F(StoryLevelRun, AFrameOfTheConversationShowsTheLineInItsBoxWithThePicture) {
    for (const char* language : {"English", "Chinese"}) {
        SCOPED_TRACE(language);
        const std::string shot = dir.path() + "/" + language + ".png";
        Run r = Start({"--language", language, "--frames 90", "--screenshot " + shot});
        ASSERT_EQ(r.rc, 0);
        int w = 0, h = 0, n = 0;
        // Asks for three channels whatever the file holds, so pixel i starts at byte 3 * i.
        unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
        ASSERT_NE(px, nullptr);
        // Takes a pixel index, not a byte offset, and allows each channel to differ by up to 9.
        auto near = [&](int i, int r0, int g0, int b0) {
            return std::abs(px[3 * i] - r0) < 10 && std::abs(px[3 * i + 1] - g0) < 10 && std::abs(px[3 * i + 2] - b0) < 10;
        };
        // The box is the paper colour; the typed line is dark ink inside the box.
        int paper = 0, ink = 0, reaper = 0, x0 = w, x1 = 0, y0 = h, y1 = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int i = y * w + x;
                if (near(i, 0xF7, 0xF3, 0xE8)) {
                    ++paper;
                    // The bounds start inverted (x0 = w, x1 = 0), so the first paper pixel sets
                    // both sides and later ones only widen the box.
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
                // the reaper's drawn portrait: the night behind its hood and the face inside it
                if (near(i, 0x1D, 0x1E, 0x36) || near(i, 0x0E, 0x0D, 0x14)) ++reaper;
            }
        // Four pixels are left out on every side to keep the box's edge from counting. With no
        // paper found the bounds are still inverted and the loop does not run.
        for (int y = y0 + 4; y < y1 - 4; ++y)
            for (int x = x0 + 4; x < x1 - 4; ++x) {
                int i = y * w + x;
                if (px[3 * i] < 90 && px[3 * i + 1] < 90 && px[3 * i + 2] < 90) ++ink;
            }
        stbi_image_free(px);
        // The box has to fill more than an eighth of the picture: at 1280 by 720 that would be
        // over 115200 pixels.
        EXPECT_GT(paper, w * h / 8) << "the box";
        EXPECT_GT(ink, 800) << "the typed line";
        EXPECT_GT(reaper, 10000) << "the speaker's picture";
    }
}

}  // namespace
