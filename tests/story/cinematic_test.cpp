// The storyboard player on its two clocks, its captions in their styles, the monologue stack
// and the song lyrics.
#include <string>
#include <vector>

#include "gameplay/BGMusicManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/TextMesh.hpp"
#include "state/Globals.hpp"
#include "story/Cinematic.hpp"
#include "story/CinematicGUI.hpp"
#include "story/CinematicGUIMonologue.hpp"
#include "story/CinematicMonologueTextCaption.hpp"
#include "story/CinematicMonologue.hpp"
#include "story/CinematicTextCaption.hpp"
#include "story/CinematicTextCaptionUI.hpp"
#include "story/SongLyricText.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// Hears the storyboard's end, as a scene script does.
class CompletionListener : public Component {
    VOVIV_COMPONENT(CompletionListener, Component)
public:
    // Keeps the time of each message, so the size tells how often the end was heard and the first
    // entry tells when.
    std::vector<float> at;
    // Ties the message name to the method, so that a message sent by that name reaches this
    // component.
    static void DeclareMessages(MessageBinder<CompletionListener>& m) {
        m("CinematicOnComplete", &CompletionListener::CinematicOnComplete);
    }
    void CinematicOnComplete() { at.push_back(Time::time()); }
};

// Builds storyboards in code and runs them in steps of 1/100 s. Build assembles an inactive scene,
// a test may still change it, Start activates it, and RunFor moves time on. With a song the
// schedule follows the song's time; without one it follows frame time. What was shown is read back
// from the objects and from the trace lines.
class CinematicTest : public EngineTest {
protected:
    static constexpr double kDt = 1.0 / 100.0;
    void SetUp() override {
        EngineTest::SetUp();
        Folders::SetPersistentData(dir.path());
        Folders::SetApplicationData(dir.path());
        // Preferences and localization are reloaded after the folders point at the temporary
        // directory; reloaded earlier, they would read from the folders set before.
        PlayerPrefs::Reload();
        Localization::Reload();
        Localization::SetCurrentLanguage("English");
        Globals::ResetForTests();
        // Story mode is set after the reset because a speed run plays no storyboard; the language
        // matters too, since English skips some captions.
        Globals::gameType = Globals::GameType::StoryMode;
    }

    // A storyboard of `durations` pictures under a listener, with a blocker and a mesh caption view.
    Cinematic* Build(const std::vector<float>& durations, AudioClip song = {}, float offset = 0,
                     std::vector<bool> cross = {}) {
        root = GameObject::Create("Scene");
        root->SetActive(false);
        // The listener sits on the root, one level above the player, so the end message has to
        // travel up to reach it.
        listener = root->AddComponent<CompletionListener>();
        GameObject* board = GameObject::Create("Storyboard");
        board->transform().SetParent(&root->transform(), false);
        GameObject* guiObject = GameObject::Create("GUI");
        guiObject->transform().SetParent(&root->transform(), false);
        blocker = GameObject::Create("Blocker");
        blocker->transform().SetParent(&guiObject->transform(), false);
        blockerSprite = blocker->AddComponent<SpriteRenderer>();
        blockerSprite->color = Color::black();
        caption = MakeCaption(guiObject);
        gui = guiObject->AddComponent<CinematicGUI>();
        gui->blocker = blocker;
        gui->textCaption = caption;
        cinematic = board->AddComponent<Cinematic>();
        cinematic->cinematicGUI = gui;
        cinematic->cinematicId = "test";
        // With the default empty clip there is no song, and the storyboard runs on frame time.
        cinematic->song = song;
        cinematic->songTimeOffset = offset;
        for (size_t i = 0; i < durations.size(); ++i) {
            GameObject* pic = GameObject::Create("Picture" + std::to_string(i));
            pic->transform().SetParent(&board->transform(), false);
            Cinematic::CinematicScene s;
            s.scene = pic;
            s.duration = durations[i];
            // A scene past the end of the list keeps the default of its flag. An empty list
            // therefore gives every picture the default, which fades through black to the next.
            if (i < cross.size()) s.isCrossFadeToNext = cross[i];
            cinematic->scenes.push_back(s);
            pictures.push_back(pic);
        }
        return cinematic;
    }
    // Makes a caption with one text per style and a plate behind them. The three texts get the
    // same anchor and sizes, so their bounds can be compared with one another.
    CinematicTextCaption* MakeCaption(GameObject* parent) {
        GameObject* view = GameObject::Create("Caption");
        view->transform().SetParent(&parent->transform(), false);
        auto text = [&](const char* name) {
            GameObject* t = GameObject::Create(name);
            t->transform().SetParent(&view->transform(), false);
            auto* mesh = t->AddComponent<TextMesh>();
            mesh->anchor = TextAnchor::MiddleCenter;
            mesh->characterSize = 0.25f;
            mesh->fontSize = 20;
            return mesh;
        };
        auto* c = view->AddComponent<CinematicTextCaption>();
        c->textDefault = text("Default");
        c->textVuravi = text("Vuravi");
        c->textGrim = text("Grim");
        GameObject* plate = GameObject::Create("Plate");
        plate->transform().SetParent(&view->transform(), false);
        c->textBackground = plate->AddComponent<SpriteRenderer>();
        return c;
    }
    // Its first start comes with the first frame.
    void Start() {
        root->SetActive(true);
        Frames(1, kDt);
    }
    // The half added before the cast rounds to the nearest frame. A quotient that falls just below
    // 35, as 0.35 / 0.01 may in floating point, would otherwise lose a frame.
    void RunFor(double seconds) { Frames(static_cast<int>(seconds / kDt + 0.5), kDt); }
    // Lists the scene numbers in the order in which they were traced, so a scene that was jumped
    // over is simply missing from the result.
    std::vector<int> ScenesShown() const {
        std::vector<int> out;
        for (auto& t : traces)
            if (t.find("\"event\":\"cinematic\"") != std::string::npos && t.find("\"scene\"") != std::string::npos) {
                size_t at = t.find("\"n\":");
                // The key with its quotes and colon is 4 characters long, so the number starts at
                // +4, and stoi stops at the first character that is not a digit.
                out.push_back(std::stoi(t.substr(at + 4)));
            }
        return out;
    }
    // Counts the captions traced so far; a skipped caption leaves no trace line and is not
    // counted.
    int Captions() const {
        int n = 0;
        for (auto& t : traces) n += t.find("\"event\":\"caption\"") != std::string::npos;
        return n;
    }

    TempDir dir;
    GameObject* root = nullptr;
    GameObject* blocker = nullptr;
    SpriteRenderer* blockerSprite = nullptr;
    CinematicTextCaption* caption = nullptr;
    CinematicGUI* gui = nullptr;
    Cinematic* cinematic = nullptr;
    CompletionListener* listener = nullptr;
    // Build appends to this list and does not empty it, so a test that builds more than once has
    // to clear it in between.
    std::vector<GameObject*> pictures;
};

TEST_F(CinematicTest, TheSongScheduleAddsRevealsOnlyAfterABlack) {
    // The flag belongs to the change after its picture: true fades to black and reveals the next
    // one, false cuts straight to it. A reveal takes 0.5 s and the black between takes 0.1 s.
    Build({5, 3, 4}, AudioClip::Create("song", 60), 12, {true, false, true});
    Start();
    auto& s = cinematic->scenes;
    EXPECT_FLOAT_EQ(s[0].startTime, 12);
    EXPECT_FLOAT_EQ(s[0].endTime, 17.5f);   // reveal + 5
    EXPECT_FLOAT_EQ(s[1].startTime, 17.6f);  // after the black between
    // 17.6 + 0.5 of reveal + 3 = 21.1. The third scene follows a straight cut and gets its 4 s
    // alone: 21.1 + 4 = 25.1.
    EXPECT_FLOAT_EQ(s[1].endTime, 21.1f);
    EXPECT_FLOAT_EQ(s[2].startTime, 21.1f);  // no black, no reveal
    EXPECT_FLOAT_EQ(s[2].endTime, 25.1f);
    // the offset song starts there at once
    ASSERT_TRUE(BGMusicManager::Instance()->music);
    EXPECT_NEAR(BGMusicManager::Instance()->music->time(), 12, 0.05);
}

TEST_F(CinematicTest, APlainStoryboardOfTwoCrossFadedScenesEndsAt11_2) {
    Build({5, 5});
    Start();
    RunFor(4.9);
    EXPECT_NEAR(blockerSprite->color.a, 0, 1e-3);  // revealed
    RunFor(0.35);                                   // 5.25 s: half-way to black
    EXPECT_NEAR(blockerSprite->color.a, 0.5f, 0.06f);
    RunFor(0.4);                                    // 5.65 s: the second picture
    EXPECT_FALSE(pictures[0]->activeSelf());
    EXPECT_TRUE(pictures[1]->activeSelf());
    // 10.85 s in all, a quarter second into the fade that starts at 10.6 and takes half a second,
    // so the blocker is again half-way.
    RunFor(5.2);                                    // its blocker starts at 5.6 + 5.0
    EXPECT_NEAR(blockerSprite->color.a, 0.5f, 0.06f);
    RunFor(1.0);
    ASSERT_EQ(listener->at.size(), 1u);
    // 5.6 + 5.0 + 0.5 of fade + 0.1 of black = 11.2.
    EXPECT_NEAR(listener->at[0], 11.2f, 0.02f);
    EXPECT_TRUE(pictures[1]->activeSelf()) << "the last picture stays";
    EXPECT_FALSE(cinematic->isPlaying());
}

TEST_F(CinematicTest, SongTimeJumpsShowOnlyTheLatestSceneAndTheLastEndsEarly) {
    // Each scene takes 0.5 + 2 s plus 0.1 s of black, so they start at 0, 2.6, 5.2 and 7.8.
    Build({2, 2, 2, 2}, AudioClip::Create("song", 60));
    Start();
    RunFor(0.1);
    ASSERT_EQ(ScenesShown(), (std::vector<int>{0}));
    // the song jumps past the starts of scenes 1 and 2
    BGMusicManager::Instance()->music->SetTime(6.5f);
    RunFor(0.05);
    EXPECT_EQ(ScenesShown(), (std::vector<int>{0, 2}));
    EXPECT_EQ(cinematic->scenes[1].state, Cinematic::CinematicScene::State::Waiting);
    // scene 3: 7.8 to 10.3 in song time; it completes blockerInTime before its end
    const float end = cinematic->scenes[3].endTime;
    BGMusicManager::Instance()->music->SetTime(end - 0.53f);
    // One step adds 0.01 s and leaves the song about 0.52 s before the end, just short of the 0.5
    // s at which the last scene completes.
    RunFor(0.01);
    EXPECT_TRUE(listener->at.empty());
    BGMusicManager::Instance()->music->SetTime(end - 0.49f);
    RunFor(0.02);
    EXPECT_EQ(listener->at.size(), 1u);
    EXPECT_EQ(ScenesShown(), (std::vector<int>{0, 2, 3}));
}

TEST_F(CinematicTest, PastTheSongsEndTimeRunsOnFrameTime) {
    // The schedule outlasts the 2 s song: 0.5 + 3 + 0.1 + 0.5 + 3 = 7.1 s. The player has to carry
    // its clock on alone after the song stops.
    Build({3, 3}, AudioClip::Create("short", 2));
    Start();
    RunFor(6.5);  // the schedule ends at 7.1, the last scene completes at 6.6
    EXPECT_TRUE(listener->at.empty());
    RunFor(0.3);
    ASSERT_EQ(listener->at.size(), 1u);
    EXPECT_NEAR(listener->at[0], 6.6f, 0.05f);
}

TEST_F(CinematicTest, EndingsWithoutScenesAStopOrASpeedRun) {
    {  // song-timed without scenes completes at once
        Build({}, AudioClip::Create("song", 10));
        Start();
        RunFor(0.05);
        EXPECT_EQ(listener->at.size(), 1u);
        // The old scene is destroyed and given two steps to go before the next case builds its own
        // under the same members.
        Destroy(root); pictures.clear();
        RunFor(0.02);
    }
    {  // clearing isPlaying sends the message on the next step
        Build({5, 5}, AudioClip::Create("song", 20));
        Start();
        // One second is far from the end of two 5 s pictures, so the message can only come from
        // clearing isPlaying.
        RunFor(1);
        cinematic->SetIsPlaying(false);
        RunFor(0.02);
        EXPECT_EQ(listener->at.size(), 1u);
        Destroy(root); pictures.clear();
        RunFor(0.02);
    }
    {  // a speed run plays nothing and sends nothing
        // The mode is set before the scene is built and started, so the storyboard finds the speed
        // run at its first start.
        Globals::gameType = Globals::GameType::SpeedRunMode;
        Build({1}, AudioClip::Create("song", 10));
        Start();
        RunFor(3);
        EXPECT_TRUE(listener->at.empty());
        EXPECT_FALSE(pictures.back()->activeSelf());
        // No song may be set here, although the case before this one was built with one.
        EXPECT_FALSE(BGMusicManager::Instance()->music);
    }
}

TEST_F(CinematicTest, AReceiverOnThePlayersOwnObjectHearsTheEndTwice) {
    Build({1});
    // A second listener next to the player itself. The one on the parent hears the end once and
    // this one twice, so a script placed here has to bear being called again.
    auto* own = cinematic->gameObject()->AddComponent<CompletionListener>();
    Start();
    // The only picture is over after 1 + 0.5 + 0.1 = 1.6 s, which leaves time for a repeated
    // message to arrive.
    RunFor(2);
    EXPECT_EQ(listener->at.size(), 1u);
    EXPECT_EQ(own->at.size(), 2u);
}

TEST_F(CinematicTest, CaptionsShowForTheirTimeAndEnglishSkipsTheOthersLines) {
    Build({6});
    auto& caps = cinematic->scenes[0].captions;
    // The two numbers are the time a caption shows and the delay before it. Both add up along the
    // list: this one runs from 0.5 to 1.5 s.
    caps.push_back({"Hello", Cinematic::CharType::Default, 1, 0.5f, false});
    // Skipped in English, yet its delay and time still pass: 1.5 + 0.5 + 1 = 3 s, and the last
    // caption follows 0.5 s later, at 3.5 s.
    caps.push_back({"Only in other languages", Cinematic::CharType::Default, 1, 0.5f, true});
    // With a time of -1 the caption starts to fade out as soon as it has shown.
    caps.push_back({"Short", Cinematic::CharType::Default, -1, 0.5f, false});
    Start();
    RunFor(0.6);
    EXPECT_EQ(caption->textDefault->text, "Hello");
    EXPECT_EQ(Captions(), 1);
    RunFor(2.0);  // 2.6 s: past the skipped caption's delay and time
    EXPECT_EQ(caption->textDefault->text, "Hello") << "skipped in English";
    EXPECT_EQ(Captions(), 1);
    RunFor(0.95);  // 3.55 s: the last one showed at 3.5 and is fading out at once
    EXPECT_EQ(caption->textDefault->text, "Short");
    EXPECT_EQ(Captions(), 2);
    RunFor(0.5);
    EXPECT_LT(caption->textDefault->color.a, 0.05f);
}

TEST_F(CinematicTest, CaptionStylesPlatesAndFades) {
    Build({1});
    Start();
    using CT = Cinematic::CharType;
    caption->SetText("Who are you?", CT::VovivAndGrimReaper);
    EXPECT_TRUE(caption->textDefault->gameObject()->activeSelf());
    EXPECT_TRUE(caption->textGrim->gameObject()->activeSelf());
    // The boy's text gets an empty second line, which makes it two lines tall and leaves room
    // beneath his words for the reaper's text.
    EXPECT_EQ(caption->textDefault->text, "Who are you?\n ");
    EXPECT_EQ(caption->textGrim->text, "Who are you?");
    EXPECT_FLOAT_EQ(caption->textGrim->transform().localPosition.y, -0.275f);
    const float width = 2 * std::max(caption->textDefault->bounds().extents.x, caption->textGrim->bounds().extents.x);
    const Vector3 plate = caption->textBackground->transform().localScale;
    EXPECT_NEAR(plate.x, width + 0.35f, 1e-4);
    // The height comes from the boy's text alone, since its empty second line already covers the
    // reaper's.
    EXPECT_NEAR(plate.y, 2 * caption->textDefault->bounds().extents.y + 0.1f, 1e-4);

    // A fade over 0 s goes straight to its alpha; the steps after it let the caption apply the
    // value.
    caption->Fade(0.8f, 0);
    RunFor(0.02);
    EXPECT_NEAR(caption->textGrim->color.a, 0.8f, 1e-3) << "the reaper's line fades with the boy's";
    // The plate follows at half the text's alpha: 0.8 gives 0.4.
    EXPECT_NEAR(caption->textBackground->color.a, 0.4f, 1e-3) << "the plate at half";

    // back to the narrator: the reaper's text goes away
    caption->SetText("Morning.", CT::Default);
    EXPECT_FALSE(caption->textGrim->gameObject()->activeSelf());
    caption->SetText("Not yet.", CT::GrimReaper);
    // The text member points at the text of the current style, so a later SetText without a style
    // writes there.
    EXPECT_EQ(caption->text.get(), caption->textGrim.get());
    EXPECT_FALSE(caption->textDefault->gameObject()->activeSelf());
    caption->SetText("plain");  // keeps the style
    EXPECT_EQ(caption->textGrim->text, "plain");
    EXPECT_EQ(caption->charType, CT::GrimReaper);
}

TEST_F(CinematicTest, TheCanvasCaptionSizesItsPlateFromThePreferredSizes) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* view = GameObject::Create("Caption");
    // The view is activated once all its texts and its plate are assigned; the check that follows
    // shows that activation alone hides the reaper's text.
    view->SetActive(false);
    view->transform().SetParent(&canvas->transform(), false);
    view->AddComponent<RectTransform>();
    auto ui = [&](const char* name) {
        GameObject* g = GameObject::Create(name);
        g->transform().SetParent(&view->transform(), false);
        g->AddComponent<RectTransform>();
        return g;
    };
    auto* c = view->AddComponent<CinematicTextCaptionUI>();
    c->textDefault = ui("Default")->AddComponent<Text>();
    c->textVuravi = ui("Vuravi")->AddComponent<Text>();
    c->textGrim = ui("Grim")->AddComponent<Text>();
    c->textBackground = ui("Plate")->AddComponent<RawImage>();
    view->SetActive(true);
    EXPECT_FALSE(c->textGrim->gameObject()->activeSelf());

    c->SetText("Who are you?", Cinematic::CharType::VovivAndGrimReaper);
    EXPECT_FLOAT_EQ(c->textGrim->transform().localPosition.y, -0.2f);
    // Preferred sizes are full widths, so they are not doubled as the extents of the mesh caption
    // are.
    const float width = std::max(c->textDefault->preferredWidth(), c->textGrim->preferredWidth());
    const Vector2 plate = c->textBackground->rectTransform()->sizeDelta;
    EXPECT_NEAR(plate.x, width + 0.3f, 1e-3);
    EXPECT_NEAR(plate.y, c->textDefault->preferredHeight() + 0.1f, 1e-3);
    c->Fade(1, 0);
    RunFor(0.02);
    EXPECT_NEAR(c->textGrim->color.a, 1, 1e-3);
    // Full alpha gives 0.4 here, where the mesh caption's plate takes half of the text's alpha.
    EXPECT_NEAR(c->textBackground->color.a, 0.4f, 1e-3) << "the plate at 0.4";
    c->SetText("Hi", Cinematic::CharType::Vuravi);
    EXPECT_FALSE(c->textGrim->gameObject()->activeSelf());
    EXPECT_EQ(c->text.get(), c->textVuravi.get());
}

TEST_F(CinematicTest, AMonologueFadesItsLinesInOneByOneAndLeavesThemStanding) {
    // The local root and gui hide the fixture's members of the same name; Build is not used in
    // this test.
    GameObject* root = GameObject::Create("Monologue");
    root->SetActive(false);
    GameObject* guiObject = GameObject::Create("GUI");
    guiObject->transform().SetParent(&root->transform(), false);
    GameObject* line = GameObject::Create("Line");
    line->transform().SetParent(&guiObject->transform(), false);
    GameObject* textObject = GameObject::Create("Text");
    textObject->transform().SetParent(&line->transform(), false);
    auto* view = line->AddComponent<CinematicMonologueTextCaption>();
    view->textDefault = textObject->AddComponent<TextMesh>();
    auto* gui = guiObject->AddComponent<CinematicGUIMonologue>();
    gui->textCaption = view;
    GameObject* pic = GameObject::Create("Picture");
    pic->transform().SetParent(&root->transform(), false);
    auto* mono = root->AddComponent<CinematicMonologue>();
    mono->cinematicGUI = gui;
    Cinematic::CinematicScene scene;
    scene.scene = pic;
    scene.duration = 8;
    // The spaces around the first text have to be trimmed. The delays and times add up as in a
    // storyboard: the first line starts at 0.5 s, the second at 0.5 + 1 + 1 = 2.5 s.
    scene.captions = {{" first ", Cinematic::CharType::Default, 1, 0.5f, false},
                      {"second", Cinematic::CharType::Default, 1, 1, true}};  // shown in English too
    mono->scenes.push_back(scene);
    root->SetActive(true);
    Frames(1, kDt);
    // Both lines exist after the first frame, before either delay is over; what comes later is
    // their fading in.
    ASSERT_EQ(gui->captions.size(), 2u);
    // The stack holds its lines by a more general type, and the cast is valid because they are
    // made from the template line set above.
    auto alpha = [&](int i) { return static_cast<CinematicMonologueTextCaption*>(gui->captions[i].get())->textDefault->color.a; };
    EXPECT_EQ(static_cast<CinematicMonologueTextCaption*>(gui->captions[0].get())->textDefault->text, "first");
    RunFor(2.45);  // the first fades in over 2 s from 0.5
    EXPECT_NEAR(alpha(0), 1, 0.05);
    EXPECT_LT(alpha(1), 0.05f);
    RunFor(3.0);  // the second from 2.5
    EXPECT_NEAR(alpha(1), 1, 0.05);
    // About 9.5 s in all, past the picture's 8 s and its closing black, so the lines must have
    // outlived the storyboard.
    RunFor(4.0);  // the storyboard is over; the lines stay
    EXPECT_NEAR(alpha(0), 1, 0.02);
    EXPECT_NEAR(alpha(1), 1, 0.02);
}

TEST_F(CinematicTest, TheMonologueStackCentresItsLinesAndReusesThem) {
    GameObject* guiObject = GameObject::Create("MonologueGUI");
    guiObject->SetActive(false);
    GameObject* line = GameObject::Create("Line");
    line->transform().SetParent(&guiObject->transform(), false);
    GameObject* textObject = GameObject::Create("Text");
    textObject->transform().SetParent(&line->transform(), false);
    auto* view = line->AddComponent<CinematicMonologueTextCaption>();
    view->textDefault = textObject->AddComponent<TextMesh>();
    auto* gui = guiObject->AddComponent<CinematicGUIMonologue>();
    gui->textCaption = view;
    guiObject->SetActive(true);
    EXPECT_FALSE(line->activeSelf()) << "the template hides";

    gui->SetTexts({"one", "two", "three"});
    ASSERT_EQ(gui->captions.size(), 3u);
    // Lines lie 0.65 apart around zero with the first at the top: for three lines, (1 - i) * 0.65.
    const float ys[] = {0.65f, 0, -0.65f};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(gui->captions[i]->GetTextPosition().y, ys[i], 1e-4);
    auto* first = gui->captions[0].get();
    gui->SetTexts({"alone"});
    // Lines that are not needed are hidden and not removed, so the size stays at 3 and a later,
    // longer text can take them up again.
    ASSERT_EQ(gui->captions.size(), 3u);
    EXPECT_EQ(gui->captions[0].get(), first) << "reused";
    EXPECT_NEAR(first->GetTextPosition().y, 0, 1e-4);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_FALSE(gui->captions[1]->gameObject()->activeSelf());
    EXPECT_FALSE(gui->captions[2]->gameObject()->activeSelf());
}

TEST_F(CinematicTest, LyricsOnlyMoveForward) {
    GameObject* go = GameObject::Create("Lyrics");
    go->SetActive(false);
    GameObject* t = GameObject::Create("Text");
    t->transform().SetParent(&go->transform(), false);
    auto* lyrics = go->AddComponent<SongLyricText>();
    lyrics->text = t->AddComponent<Text>();
    // Each line has its text, its start and its end in song time; between 2 and 3 and between 4
    // and 5 no line is due.
    lyrics->lines = {{"first", 1, 2}, {"second", 3, 4}, {"third", 5, 6}};
    go->SetActive(true);
    RunFor(0.02);
    auto shown = [&] { return lyrics->text->text; };
    lyrics->UpdateTime(1.5f);
    EXPECT_EQ(lyrics->currentLineId, 0);
    EXPECT_EQ(shown(), "first");
    // 0.5 lies before the first line's start, yet the index does not go back, so a song time that
    // slips backwards changes nothing.
    lyrics->UpdateTime(0.5f);  // earlier: stays
    EXPECT_EQ(lyrics->currentLineId, 0);
    lyrics->UpdateTime(2.5f);  // its end: hidden
    EXPECT_EQ(lyrics->lastLine, "");
    // Both the second line's start at 3 and the third's at 5 have passed since the last call; the
    // index goes from 0 to 2 and the second line is not shown.
    lyrics->UpdateTime(5.5f);  // past two starts: the latest
    EXPECT_EQ(lyrics->currentLineId, 2);
    EXPECT_EQ(shown(), "third");
    RunFor(0.5);
    const float a = lyrics->text->color.a;
    // Had the repeated text started its fade again, the alpha would differ after the next 0.1 s.
    lyrics->SetText("third");  // the same line: nothing
    RunFor(0.1);
    EXPECT_FLOAT_EQ(lyrics->text->color.a, a);
    int lyricEvents = 0;
    for (auto& l : traces) lyricEvents += l.find("\"event\":\"lyric\"") != std::string::npos;
    // One event for "first" and one for "third"; neither hiding a line nor setting the same one
    // again adds to them.
    EXPECT_EQ(lyricEvents, 2);
}

}  // namespace
