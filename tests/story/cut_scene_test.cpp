// The cut-scene manager and its cut-scenes: when the player may skip, what a skip does, the
// speed run that completes a cut-scene at once, the seen flag in the save slot, and the
// dialogue: typewriter, lines, pictures, wrapping and lines that are not there.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/render/Animator.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "platform/ui/TextMesh.hpp"
#include "state/Globals.hpp"
#include "state/PlayerData.hpp"
#include "state/QAVDataManager.hpp"
#include "story/CinematicScene.hpp"
#include "story/CutScene.hpp"
#include "story/CutSceneHelper.hpp"
#include "story/Dialogue.hpp"
#include "story/DialogueUI.hpp"
#include "story/QAVCutSceneManager.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

class CutSceneTest : public EngineTest {
protected:
    static constexpr double kDt = 1.0 / 60.0;
    void SetUp() override {
        EngineTest::SetUp();
        savedData = Folders::persistentDataPath();
        savedApp = Folders::applicationDataPath();
        Folders::SetPersistentData(data.path());
        Folders::SetApplicationData(data.path());
        PlayerPrefs::Reload();
        Localization::Reload();
        Globals::ResetForTests();
        GameObject* go = GameObject::Create("CutScene");
        go->SetActive(false);
        GameObject* box = GameObject::Create("Dialogue");
        box->transform().SetParent(&go->transform(), false);
        dialogue = box->AddComponent<Dialogue>();
        ui = box->AddComponent<DialogueUI>();
        GameObject* text = GameObject::Create("Text");
        text->transform().SetParent(&box->transform(), false);
        ui->text = text->AddComponent<TextMesh>();
        dialogue->dialogueUI = ui;
        for (const char* line : {"Hello there, boy.", "Who are you?", "..."})
            dialogue->dialogues.push_back({line, Dialogue::Direction::Left, {}});
        blocker = GameObject::Create("Blocker");
        blocker->transform().SetParent(&go->transform(), false);
        skipButton = GameObject::Create("Skip");
        skipButton->SetActive(false);
        cutScene = go->AddComponent<CutScene>();
        cutScene->id = "test_scene";
        cutScene->dialogue = dialogue;
        cutScene->blocker = blocker;
        cutScene->_btnSkip = skipButton;
        go->SetActive(true);
        manager = QAVCutSceneManager::Instance();
        data_ = QAVDataManager::Instance();
        Frames(1, kDt);
    }
    void TearDown() override {
        Globals::ResetForTests();
        EngineTest::TearDown();
        Folders::SetPersistentData(savedData);
        Folders::SetApplicationData(savedApp);
        PlayerPrefs::Reload();
        Localization::Reload();
    }
    void SelectSlot(int slot) {
        data_->InitNewSaveData(slot);
        data_->SelectSaveData(slot);
    }
    int Sfx(const std::string& name) const {
        auto sounds = SoundsPlayed();
        return int(std::count(sounds.begin(), sounds.end(), name));
    }
    std::vector<std::string> CutSceneStates() const {
        std::vector<std::string> out;
        for (auto& t : traces) {
            if (t.find("\"event\":\"cutscene\"") == std::string::npos) continue;
            size_t at = t.find("\"state\":\"") + 9;
            out.push_back(t.substr(at, t.find('"', at) - at));
        }
        return out;
    }
    const std::string& Shown() const { return ui->text->text; }
    TempDir data;
    std::string savedData, savedApp;
    Dialogue* dialogue = nullptr;
    DialogueUI* ui = nullptr;
    GameObject* blocker = nullptr;
    GameObject* skipButton = nullptr;
    CutScene* cutScene = nullptr;
    QAVCutSceneManager* manager = nullptr;
    QAVDataManager* data_ = nullptr;
};

TEST_F(CutSceneTest, AnUnseenCutSceneBecomesSkippableOnTheFifthProceedAndTheSkipKeyStopsItOnce) {
    SelectSlot(0);
    int called = 0;
    CutScene* skipped = nullptr;
    manager->PlayCutScene(cutScene, CutSceneStop(std::function<void(CutScene*)>([&](CutScene* c) {
                              ++called;
                              skipped = c;
                              EXPECT_TRUE(manager->isPlaying()) << "the callback runs before the stop";
                          })));
    EXPECT_TRUE(manager->isPlaying());
    EXPECT_TRUE(blocker->activeSelf());
    EXPECT_EQ(dialogue->currentDialogueIndex, 0);
    EXPECT_FALSE(manager->CallOnCutSceneStop());  // not yet

    // Each press counts, a press that only completes the typing too; the skip button shows
    // from the same press on.
    for (int press = 1; press <= 5; ++press) {
        manager->CallProceedCutScene();
        EXPECT_EQ(cutScene->isSkippable(), press >= 5) << "press " << press;
        EXPECT_EQ(skipButton->activeSelf(), press >= 5) << "press " << press;
    }
    EXPECT_FALSE(cutScene->isCompleted);
    EXPECT_FALSE(data_->playerData->HasDoneCutScene("test_scene")) << "seen only once completed";

    EXPECT_TRUE(manager->CallOnCutSceneStop());
    EXPECT_FALSE(manager->CallOnCutSceneStop()) << "nothing left to skip";
    EXPECT_EQ(called, 1);
    EXPECT_EQ(skipped, cutScene);
    EXPECT_TRUE(cutScene->isCompleted);
    EXPECT_FALSE(manager->isPlaying());
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_FALSE(dialogue->gameObject()->activeSelf());
    EXPECT_TRUE(data_->playerData->HasDoneCutScene("test_scene"));
    EXPECT_EQ(Sfx("sfx_ui_in"), 1);
    EXPECT_EQ(CutSceneStates(), (std::vector<std::string>{"started", "line", "line", "line", "skipped"}));
}

TEST_F(CutSceneTest, TheSkipButtonGoesThroughTheManagerSoTheLevelsCallbackRuns) {
    SelectSlot(0);
    data_->playerData->DoneCutScene("test_scene");
    int called = 0;
    manager->PlayCutScene(cutScene, CutSceneStop(std::function<void(CutScene*)>([&](CutScene*) { ++called; })));
    cutScene->gameObject()->SendMessage("CallOnCutSceneStop");
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(cutScene->isCompleted);
    EXPECT_FALSE(manager->isPlaying());
    EXPECT_EQ(Sfx("sfx_ui_in"), 1);

    // Without the manager (an interlude scene) the button skips the cut-scene itself.
    cutScene->StartCutScene();
    ASSERT_FALSE(cutScene->isCompleted);
    cutScene->gameObject()->SendMessage("CallOnCutSceneStop");
    EXPECT_TRUE(cutScene->isCompleted);
    EXPECT_EQ(called, 1);
}

TEST_F(CutSceneTest, InASpeedRunThePlayCompletesTheCutSceneBeforeItReturns) {
    SelectSlot(0);
    Globals::gameType = Globals::GameType::SpeedRunMode;
    bool called = false;
    manager->PlayCutScene(cutScene, CutSceneStop(std::function<void(CutScene*)>([&](CutScene*) { called = true; })));
    EXPECT_TRUE(cutScene->isCompleted);
    EXPECT_FALSE(manager->isPlaying());
    EXPECT_FALSE(called);
    EXPECT_EQ(Sfx("sfx_ui_in"), 0);
    EXPECT_TRUE(data_->playerData->HasDoneCutScene("test_scene"));
}

TEST_F(CutSceneTest, ACutSceneSeenInTheSlotIsSkippableAtOnceOnTheNextPlay) {
    SelectSlot(0);
    manager->PlayCutScene(cutScene);
    for (int i = 0; i < 3; ++i) {
        Frames(300, kDt);  // each line typed out, "..." takes 4 s
        manager->CallProceedCutScene();
    }
    ASSERT_TRUE(cutScene->isCompleted);
    EXPECT_EQ(CutSceneStates().back(), "completed");
    manager->StopCutScene();
    data_->SaveData();
    const auto& saved = data_->saves[0].playerData.doneCutScenes;
    ASSERT_TRUE(saved);
    EXPECT_NE(std::find(saved->begin(), saved->end(), "test_scene"), saved->end()) << "recorded in slot 0";

    // The slot is read back from the file: the next play may skip before any press.
    data_->LoadDataFromFile();
    data_->SelectSaveData(0);
    int completions = 0;
    cutScene->onComplete.Add(Delegate<>(std::function<void()>([&] { ++completions; })));
    manager->PlayCutScene(cutScene);
    EXPECT_TRUE(cutScene->isSkippable());
    EXPECT_TRUE(manager->CallOnCutSceneStop());
    EXPECT_TRUE(cutScene->isCompleted);
    EXPECT_EQ(completions, 1);
    // Stopping it once more, as a level script does after completion, raises it again; the
    // trace keeps one end per play.
    cutScene->StopCutScene();
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(CutSceneStates(), (std::vector<std::string>{"started", "line", "line", "line", "completed", "started",
                                                          "line", "skipped"}));
    // A slot that has not seen it: not skippable.
    SelectSlot(1);
    manager->PlayCutScene(cutScene);
    EXPECT_FALSE(cutScene->isSkippable());
}

TEST_F(CutSceneTest, WithoutASelectedSlotACutSceneIsUnseenAndItsCompletionRecordsNothing) {
    ASSERT_LT(data_->currentSaveDataId, 0);
    data_->playerData->DoneCutScene("test_scene");  // left over in memory, belongs to no slot
    manager->PlayCutScene(cutScene);
    EXPECT_FALSE(cutScene->isSkippable());
    data_->playerData->ResetSaveData();
    Globals::gameType = Globals::GameType::SpeedRunMode;
    manager->StopCutScene();
    manager->PlayCutScene(cutScene);  // completes at once
    EXPECT_TRUE(cutScene->isCompleted);
    EXPECT_FALSE(data_->playerData->HasDoneCutScene("test_scene"));
}

TEST_F(CutSceneTest, PlayingTheActiveCutSceneRestartsNothingAndAnotherOneStopsIt) {
    SelectSlot(0);
    data_->playerData->DoneCutScene("test_scene");
    manager->PlayCutScene(cutScene);
    Frames(60, kDt);
    manager->CallProceedCutScene();  // to the second line
    ASSERT_EQ(dialogue->currentDialogueIndex, 1);
    manager->PlayCutScene(cutScene);
    EXPECT_EQ(dialogue->currentDialogueIndex, 1);
    EXPECT_TRUE(manager->isPlaying());

    GameObject* go = GameObject::Create("Other");
    auto* other = go->AddComponent<CutScene>();
    other->dialogue = GameObject::Create("OtherDialogue")->AddComponent<Dialogue>();
    other->dialogue->dialogues = {{"Hm.", Dialogue::Direction::Right, {}}};
    Frames(1, kDt);
    manager->PlayCutScene(other);
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_TRUE(cutScene->isCompleted) << "skippable, so its dialogue was skipped";
    EXPECT_EQ(manager->activeCutScene.get(), other);
    EXPECT_EQ(other->dialogue->currentDialogueIndex, 0);
}

TEST_F(CutSceneTest, TheTypewriterShowsOneCharacterPerStepAndATagInOne) {
    struct Case {
        const char* text;
        double typing;  // seconds until the whole line shows
    } cases[] = {
        {"Twenty characters ok", 24.0 / 30.0},  // 20 + 5 trailing spaces: 24 steps of 1/30 s
        {"...", 4.0},                            // three dots: 2 spaces, 1 s steps
        {" ... ", 6.0},                          // the same once trimmed, its own spaces typed too
        {"<color=#FF0000>Hi</color>", 7.0 / 30.0},  // tag, H, i, tag, 5 spaces: 9 steps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dialogue->dialogues = {{c.text, Dialogue::Direction::Right, {}}};
        dialogue->Play(0);
        Frames(int(c.typing / kDt) - 3, kDt);
        EXPECT_TRUE(dialogue->isTyping());
        Frames(6, kDt);
        EXPECT_FALSE(dialogue->isTyping());
    }
    // Frame by frame: the first character at once, then one more every 1/30 s.
    dialogue->dialogues = {{"Twenty characters ok", Dialogue::Direction::Right, {}}};
    dialogue->Play(0);
    EXPECT_EQ(Shown(), "T");
    Frames(2, kDt);
    EXPECT_EQ(Shown(), "Tw");
    Frames(8, kDt);
    EXPECT_EQ(Shown(), "Twenty");
    // A tag appears whole, and no step waits inside it.
    dialogue->dialogues = {{"<color=#FF0000>Hi</color>", Dialogue::Direction::Right, {}}};
    dialogue->Play(0);
    EXPECT_EQ(Shown(), "<color=#FF0000>");
    Frames(2, kDt);
    EXPECT_EQ(Shown(), "<color=#FF0000>H");
    // Paused time stops the typing.
    Time::SetTimeScale(0);
    Frames(30, kDt);
    EXPECT_EQ(Shown(), "<color=#FF0000>H");
    Time::SetTimeScale(1);
}

TEST_F(CutSceneTest, AProceedCompletesATypingLineThenMovesOnAndTheLastOneCompletes) {
    int completed = 0;
    dialogue->onDialogueComplete.Add(Delegate<>(std::function<void()>([&] { ++completed; })));
    dialogue->dialogues = {{"A long line to type out", Dialogue::Direction::Left, {}},
                           {"And a second one", Dialogue::Direction::Left, {}}};
    dialogue->Play(0);
    dialogue->Proceed();
    EXPECT_FALSE(dialogue->isTyping());
    EXPECT_EQ(dialogue->currentDialogueIndex, 0);
    EXPECT_EQ(Shown(), "A long line to type out     ");
    EXPECT_EQ(Sfx("sfx_ui_click_1"), 1);
    dialogue->Proceed();  // B: the next line
    EXPECT_EQ(dialogue->currentDialogueIndex, 1);
    EXPECT_EQ(Sfx("sfx_ui_click_1"), 2);
    Frames(60, kDt);
    dialogue->Proceed();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(dialogue->currentDialogueIndex, -1);
    EXPECT_EQ(Sfx("sfx_ui_click_1"), 2) << "the last line's press plays nothing";
    // An unskippable line ignores the press; a skip without leave does nothing either.
    dialogue->unskippableDialogueIndexes = {0};
    dialogue->Play(0);
    dialogue->Proceed();
    EXPECT_TRUE(dialogue->isTyping());
    dialogue->isSkippable = false;
    dialogue->Skip();
    EXPECT_TRUE(dialogue->isTyping());
    EXPECT_EQ(completed, 1);
}

TEST_F(CutSceneTest, EachLineShowsItsSidesBoxAndItsPictureWithDirectOnlyWhenTheSideStays) {
    auto picture = [&](const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&dialogue->transform(), false);
        auto* animator = go->AddComponent<Animator>();
        EXPECT_TRUE(animator->SetController("animators/DialoguePicture.json"));
        auto* scene = go->AddComponent<CinematicScene>();
        scene->animator = animator;
        go->SetActive(false);  // as the dialogue's start leaves its pictures
        return scene;
    };
    CinematicScene* boy = picture("Boy");
    CinematicScene* boyAngry = picture("BoyAngry");
    CinematicScene* reaper = picture("Reaper");
    GameObject* left = GameObject::Create("BoxLeft");
    GameObject* right = GameObject::Create("BoxRight");
    ui->dialogBoxLeft = left;
    ui->dialogBoxRight = right;
    using D = Dialogue::Direction;
    dialogue->dialogues = {{"a", D::Left, boy},      {"b", D::Left, boyAngry}, {"c", D::Left, boyAngry},
                           {"d", D::Right, reaper},  {"e", D::Left, boy},      {"f", D::Left, {}}};
    struct Step {
        CinematicScene* shown;
        bool direct;
        bool leftBox;
    } steps[] = {
        {boy, false, true},        // the first line of a playthrough
        {boyAngry, true, true},    // same side, new picture
        {boyAngry, true, true},    // same picture: "direct" untouched
        {reaper, false, false},    // the other side
        {boy, false, true},        // the side changed back
        {nullptr, false, true},    // no picture: the last one is hidden
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        dialogue->Play(i);
        EXPECT_EQ(dialogue->currentScene.get(), steps[i].shown);
        for (CinematicScene* p : {boy, boyAngry, reaper})
            EXPECT_EQ(p->gameObject()->activeSelf(), p == steps[i].shown) << p->gameObject()->name;
        if (steps[i].shown) {
            EXPECT_EQ(steps[i].shown->animator->GetBool("direct"), steps[i].direct);
        }
        EXPECT_EQ(left->activeSelf(), steps[i].leftBox);
        EXPECT_EQ(right->activeSelf(), !steps[i].leftBox);
    }
    // A new playthrough forgets the side: the same picture on its first line is not direct.
    boyAngry->animator->SetBool("direct", true);
    dialogue->dialogues = {{"a", D::Left, boyAngry}};
    dialogue->Play(0);
    EXPECT_FALSE(boyAngry->animator->GetBool("direct"));
    dialogue->Play(-1);
    EXPECT_FALSE(boyAngry->gameObject()->activeSelf());
    EXPECT_EQ(dialogue->currentScene.get(), nullptr);
}

TEST_F(CutSceneTest, LinesWrapByWordsInEnglishAndByPhrasesInChinese) {
    ui->wrapTextLength = 12;
    ui->wrapTextChineseLength = 8;
    struct Case {
        const char* language;
        const char* text;
        const char* wrapped;
    } cases[] = {
        // the word that overflows stays on its line
        {"English", "The river is cold and deep tonight", "The river is cold\nand deep tonight"},
        {"Chinese (Simplified)", "你来了。我等你很久了，小家伙。", "你来了。\n我等你很久了，\n小家伙。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(Localization::SetCurrentLanguage(c.language));
        dialogue->dialogues = {{c.text, Dialogue::Direction::Left, {}}};
        dialogue->Play(0);
        EXPECT_EQ(dialogue->textString, std::string(c.wrapped) + "     ");
    }
    // No wrap length: the line stays whole.
    ui->wrapTextLength = 0;
    dialogue->Play(0);
    EXPECT_EQ(dialogue->textString, std::string(cases[1].text) + "     ");
}

TEST_F(CutSceneTest, AMissingTermShowsItsKeyAndAnEmptyDialogueCompletesAtOnce) {
    cutScene->isLocalizationReady = true;
    dialogue->isLocalizationReady = true;
    dialogue->cutsceneId = "test_meeting";
    dialogue->dialogues = {{"line1", Dialogue::Direction::Right, {}}, {"no_such_line", Dialogue::Direction::Right, {}}};
    dialogue->Play(0);
    EXPECT_EQ(dialogue->textString.rfind(Localization::Translate("Cutscene_test_meeting/line1"), 0), 0u);
    dialogue->Play(1);
    EXPECT_TRUE(Logged("Translate Error !!!", LogLevel::Info));
    EXPECT_EQ(dialogue->textString, "Cutscene_test_meeting/no_such_line     ") << "never the previous line";

    // No lines: the play ends the conversation, so a script polling isCompleted goes on.
    dialogue->dialogues.clear();
    manager->PlayCutScene(cutScene);
    EXPECT_TRUE(cutScene->isCompleted);
    EXPECT_FALSE(dialogue->gameObject()->activeSelf());
    EXPECT_FALSE(cutScene->isActive());
    EXPECT_TRUE(Logged("no line 0", LogLevel::Warning));
    // Past the end, the same.
    int completed = 0;
    dialogue->onDialogueComplete.Add(Delegate<>(std::function<void()>([&] { ++completed; })));
    dialogue->dialogues = {{"line1", Dialogue::Direction::Right, {}}};
    dialogue->Play(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(dialogue->currentDialogueIndex, -1);
}

TEST(CutsceneDialogueCharsDataTest, FindsAnExpressionByIdsInAnyCase) {
    CutsceneDialogueCharsData data;
    data.chars = {{"boy", {{"default", {}}, {"Sad", {}}}}, {"GRIM", {{"smile", {}}}}, {"grim", {{"angry", {}}}}};
    // Templates are compared by identity: give each entry its own.
    EXPECT_FALSE(data.GetExpression("BOY", "sad"));  // an empty template is "none" too
    EXPECT_FALSE(data.GetExpression("nobody", "default"));
    // The walk goes on past a matching speaker without the expression.
    data.chars[2].expressions[0].template_ = Template::Load("templates/MarkConfused.json");
    EXPECT_TRUE(data.GetExpression("Grim", "ANGRY"));
    EXPECT_FALSE(data.GetExpression("grim", "sad"));
}

}  // namespace
