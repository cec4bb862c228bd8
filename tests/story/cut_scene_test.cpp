// The cut-scene manager and its cut-scenes: when the player may skip, what a skip does, the
// speed run that completes a cut-scene at once, and the typewriter of the dialogue.
#include <string>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "state/Globals.hpp"
#include "state/PlayerData.hpp"
#include "state/QAVDataManager.hpp"
#include "story/CutScene.hpp"
#include "story/Dialogue.hpp"
#include "story/QAVCutSceneManager.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

class CutSceneTest : public EngineTest {
protected:
    static constexpr double kDt = 1.0 / 60.0;
    void SetUp() override {
        EngineTest::SetUp();
        Globals::ResetForTests();
        GameObject* go = GameObject::Create("CutScene");
        go->SetActive(false);
        GameObject* box = GameObject::Create("Dialogue");
        box->transform().SetParent(&go->transform(), false);
        dialogue = box->AddComponent<Dialogue>();
        for (const char* line : {"Hello there, boy.", "Who are you?", "..."})
            dialogue->dialogues.push_back({line, Dialogue::Direction::Left});
        blocker = GameObject::Create("Blocker");
        blocker->transform().SetParent(&go->transform(), false);
        cutScene = go->AddComponent<CutScene>();
        cutScene->id = "test_scene";
        cutScene->dialogue = dialogue;
        cutScene->blocker = blocker;
        go->SetActive(true);
        manager = QAVCutSceneManager::Instance();
        Frames(1, kDt);
    }
    void TearDown() override {
        Globals::ResetForTests();
        EngineTest::TearDown();
    }
    int Sfx(const std::string& name) const {
        int n = 0;
        for (auto& t : traces)
            if (t.find("\"sfx\"") != std::string::npos && t.find("\"" + name + "\"") != std::string::npos) ++n;
        return n;
    }
    Dialogue* dialogue = nullptr;
    GameObject* blocker = nullptr;
    CutScene* cutScene = nullptr;
    QAVCutSceneManager* manager = nullptr;
};

TEST_F(CutSceneTest, AnUnseenCutSceneBecomesSkippableOnTheFifthProceedAndASkipCallsBack) {
    CutScene* skipped = nullptr;
    manager->PlayCutScene(cutScene, CutSceneStop(std::function<void(CutScene*)>([&](CutScene* c) { skipped = c; })));
    EXPECT_TRUE(manager->isPlaying());
    EXPECT_TRUE(blocker->activeSelf());
    EXPECT_EQ(dialogue->currentDialogueIndex, 0);
    EXPECT_FALSE(manager->CallOnCutSceneStop());  // not yet

    // Each press counts, a press that only completes the typing too; the last line's press
    // completes the dialogue.
    for (int press = 1; press <= 5; ++press) {
        manager->CallProceedCutScene();
        EXPECT_EQ(cutScene->isSkippable(), press >= 5) << "press " << press;
    }
    EXPECT_FALSE(cutScene->isCompleted);
    EXPECT_TRUE(manager->CallOnCutSceneStop());
    EXPECT_EQ(skipped, cutScene);
    EXPECT_TRUE(cutScene->isCompleted);
    EXPECT_FALSE(manager->isPlaying());
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_TRUE(QAVDataManager::Instance()->playerData->HasDoneCutScene("test_scene"));
    EXPECT_EQ(Sfx("sfx_ui_in"), 1);
}

TEST_F(CutSceneTest, InASpeedRunThePlayCompletesTheCutSceneBeforeItReturns) {
    Globals::gameType = Globals::GameType::SpeedRunMode;
    bool called = false;
    manager->PlayCutScene(cutScene, CutSceneStop(std::function<void(CutScene*)>([&](CutScene*) { called = true; })));
    EXPECT_TRUE(cutScene->isCompleted);
    EXPECT_FALSE(manager->isPlaying());
    EXPECT_FALSE(called);
    EXPECT_EQ(Sfx("sfx_ui_in"), 0);
    EXPECT_TRUE(QAVDataManager::Instance()->playerData->HasDoneCutScene("test_scene"));
}

TEST_F(CutSceneTest, ASeenCutSceneIsSkippableAtOnceAndPlayingItAgainRestartsNothing) {
    QAVDataManager::Instance()->playerData->DoneCutScene("test_scene");
    manager->PlayCutScene(cutScene);
    EXPECT_TRUE(cutScene->isSkippable());
    manager->CallProceedCutScene();
    Frames(60, kDt);
    manager->CallProceedCutScene();  // to the second line
    ASSERT_EQ(dialogue->currentDialogueIndex, 1);
    manager->PlayCutScene(cutScene);
    EXPECT_EQ(dialogue->currentDialogueIndex, 1);
    EXPECT_TRUE(manager->isPlaying());
}

TEST_F(CutSceneTest, TheTypewriterTakesOneStepPerCharacterAndAProceedCompletesTheLine) {
    struct Case {
        const char* text;
        double typing;  // seconds until the whole line shows
    } cases[] = {
        {"Twenty characters ok", 24.0 / 30.0},  // 20 + 5 trailing spaces: 24 steps of 1/30 s
        {"...", 4.0},                            // three dots: 2 spaces, 1 s steps
        {" ... ", 6.0},                          // the same once trimmed, its own spaces typed too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dialogue->dialogues = {{c.text, Dialogue::Direction::Right}};
        dialogue->Play(0);
        Frames(int(c.typing / kDt) - 3, kDt);
        EXPECT_TRUE(dialogue->isTyping());
        Frames(6, kDt);
        EXPECT_FALSE(dialogue->isTyping());
    }
    // A proceed while typing shows the whole line and stays on it; the next one completes.
    dialogue->dialogues = {{"A long line to type out", Dialogue::Direction::Left}};
    int completed = 0;
    dialogue->onDialogueComplete.Add(Delegate<>(std::function<void()>([&] { ++completed; })));
    dialogue->Play(0);
    dialogue->Proceed();
    EXPECT_FALSE(dialogue->isTyping());
    EXPECT_EQ(dialogue->currentDialogueIndex, 0);
    EXPECT_EQ(Sfx("sfx_ui_click_1"), 1);
    dialogue->Proceed();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(dialogue->currentDialogueIndex, -1);
    EXPECT_EQ(Sfx("sfx_ui_click_1"), 1);  // the last line's press plays nothing
    // An unskippable line ignores the press.
    dialogue->unskippableDialogueIndexes = {0};
    dialogue->Play(0);
    dialogue->Proceed();
    EXPECT_TRUE(dialogue->isTyping());
}

}  // namespace
