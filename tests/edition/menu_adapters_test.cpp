// The menu touch adapters do what the keys do: one table of every handler, with what reaches
// the screen above it, in order, and whether a missing screen is an error.
#include <functional>
#include <string>
#include <vector>

#include "edition/EventCenter.hpp"
#include "edition/EventDispatcher.hpp"
#include "edition/MenuTouchAdapters.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "screens/MenuSelector.hpp"
#include "screens/MenuSelectorMenu.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// The screen: records every handler message it gets, with its argument, and the selector's
// entry whenever the selection changes.
class ScreenRecorder : public Component {
    VOVIV_COMPONENT(ScreenRecorder, Component)
public:
    // Points at the fixture's list, which belongs to the test. While it is null, Note drops what
    // it is given, so a recorder has to be wired up by hand before it counts for anything.
    std::vector<std::string>* out = nullptr;
    void Note(const std::string& s) {
        if (out) out->push_back(s);
    }
    void Plain(const char* name) { Note(name); }
    // Ties each message name to a method. The handlers then write the same name into the log, so a
    // line in the list proves which message arrived and not merely that one did. EntryChanged is
    // different: its name reaches the selector through onChangeHandlerName in Under.
    static void DeclareMessages(MessageBinder<ScreenRecorder>& m) {
        m("MenuContinueGameSelected", &ScreenRecorder::Continue)("MenuSelectStoryModeSelected", &ScreenRecorder::Story)(
            "MenuOptionsSelected", &ScreenRecorder::Options)("MenuDeleteGameSelected", &ScreenRecorder::Delete)(
            "HidePanel", &ScreenRecorder::Hide)("MenuNewGameSelected", &ScreenRecorder::NewGame)(
            "OnClose", &ScreenRecorder::Close)("OnClosePanel", &ScreenRecorder::ClosePanel)(
            "OnChangeLanguage", &ScreenRecorder::Language)("OnChangeResolution", &ScreenRecorder::Resolution)(
            "OnChangeQuality", &ScreenRecorder::Quality)("OnChangeBGM", &ScreenRecorder::Bgm)(
            "OnChangeSFX", &ScreenRecorder::Sfx)("OnChangeVsync", &ScreenRecorder::Vsync)(
            "SelectStory", &ScreenRecorder::SelectStory)("OnBackScene", &ScreenRecorder::Back)(
            "EntryChanged", &ScreenRecorder::EntryChanged);
    }
    void Continue() { Plain("MenuContinueGameSelected"); }
    void Story() { Plain("MenuSelectStoryModeSelected"); }
    void Options() { Plain("MenuOptionsSelected"); }
    void Delete() { Plain("MenuDeleteGameSelected"); }
    void Hide() { Plain("HidePanel"); }
    void NewGame() { Plain("MenuNewGameSelected"); }
    void Close() { Plain("OnClose"); }
    void ClosePanel() { Plain("OnClosePanel"); }
    // Handlers with an argument add it after a space, so a step back reads "OnChangeLanguage -1"
    // and a wrong sign fails the comparison just as a wrong name would.
    void Language(int step) { Note("OnChangeLanguage " + std::to_string(step)); }
    void Resolution(int step) { Note("OnChangeResolution " + std::to_string(step)); }
    void Quality(int step) { Note("OnChangeQuality " + std::to_string(step)); }
    void Bgm(float step) { Note("OnChangeBGM " + Float(step)); }
    void Sfx(float step) { Note("OnChangeSFX " + Float(step)); }
    void Vsync(bool on) { Note(std::string("OnChangeVsync ") + (on ? "true" : "false")); }
    void SelectStory(int mode) { Note("SelectStory " + std::to_string(mode)); }
    void Back() { Plain("OnBackScene"); }
    void EntryChanged();
    // Two decimals hide the binary rounding of the float: 0.1f is not exactly a tenth, yet it
    // reads "0.10", and the step down reads "-0.10".
    static std::string Float(float f) {
        char b[16];
        snprintf(b, sizeof b, "%.2f", f);
        return b;
    }
    // Set by Under for the recorder on the screen. A recorder that a test adds itself leaves it
    // empty and then ignores EntryChanged.
    Ref<MenuSelector> selector;
};

// Reads the index from the selector when the message arrives, because the message carries no
// argument. The number in the log is therefore what the selector reports at that moment.
void ScreenRecorder::EntryChanged() {
    if (selector) Note("entry " + std::to_string(selector->selectedMenuIndex()));
}

// Builds a small object tree for each press and collects, in one list, everything the press
// causes.
class MenuAdapters : public EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        EventCenter::ResetForTests();
    }
    void TearDown() override {
        // The listeners registered by the table test capture the fixture, so they are dropped
        // before the fixture goes away.
        EventCenter::ResetForTests();
        EngineTest::TearDown();
    }
    // A screen with the adapter's object below it; the object carries a four-entry selector
    // that starts on its last entry.
    template <class A>
    A* Under(bool withScreen = true) {
        GameObject* screen = GameObject::Create("Screen");
        GameObject* own = GameObject::Create("Adapter");
        // The recorder sits on the parent, so only messages that travel upwards from the adapter's
        // object can reach it.
        own->transform().SetParent(&screen->transform(), false);
        auto* sel = own->AddComponent<MenuSelector>();
        // Four entries make 0 to 3 valid, which covers the highest entry in the table, the 3 of
        // UILoadGame.OnClickDelete.
        for (int i = 0; i < 4; ++i) {
            GameObject* e = GameObject::Create("Entry" + std::to_string(i));
            e->transform().SetParent(&own->transform(), false);
            sel->menus.emplace_back(e->AddComponent<MenuSelectorMenu>());
        }
        // Starting on 3 makes a choice of 0, 1 or 2 a real move. The field is written before the
        // handler name is set below, so this setup leaves nothing in the list.
        sel->currentMenuIndex = 3;
        // Without a screen the parent object still exists but has no recorder, and the selector
        // has no handler name, so an entry change leaves no line either.
        if (withScreen) {
            auto* rec = screen->AddComponent<ScreenRecorder>();
            rec->out = &got;
            rec->selector = sel;
            sel->onChangeHandlerName = "EntryChanged";
        }
        // The adapter is added last, when the selector, its entries and the screen above are
        // already in place.
        return own->AddComponent<A>();
    }
    // Shared by the recorder, the UINit listener and the dispatcher callbacks. With one list, the
    // order between messages and bus events can be checked, which separate lists would lose.
    std::vector<std::string> got;
};

// One handler with its expectations. The lines in want are those seen with a screen; the list for
// the run without one is derived from them in the loop.
struct Row {
    const char* handler;
    // Builds its own objects through Under and then calls the handler, so the same row can be run
    // again with the other flag.
    std::function<void(MenuAdapters&, bool withScreen)> press;
    std::vector<std::string> want;
    bool errorWithoutScreen;
};

// Turns a pointer to a handler without arguments into a row's press function. Handlers that take a
// bool cannot go through it, so their rows spell out a lambda with the value.
template <class A, class F>
std::function<void(MenuAdapters&, bool)> Press(F f) {
    return [f](MenuAdapters& t, bool withScreen) { (t.template Under<A>(withScreen)->*f)(); };
}

TEST_F(MenuAdapters, EveryHandlerSendsWhatTheKeysWouldInOrder) {
    using V = std::vector<std::string>;
    // The order inside each list matters. UILoadGame's rows expect the message first and the entry
    // second, while the play, story and option rows of UINewGame expect the reverse. OnClickDelete
    // expects "entry 3" although the selector already stands on 3, so choosing the current entry
    // again must be reported too.
    const Row rows[] = {
        {"UILoadGame.OnClickContinue", Press<UILoadGame>(&UILoadGame::OnClickContinue), V{"MenuContinueGameSelected", "entry 0"}, false},
        {"UILoadGame.OnClickStory", Press<UILoadGame>(&UILoadGame::OnClickStory), V{"MenuSelectStoryModeSelected", "entry 1"}, false},
        {"UILoadGame.OnClickOption", Press<UILoadGame>(&UILoadGame::OnClickOption), V{"MenuOptionsSelected", "entry 2"}, false},
        {"UILoadGame.OnClickDelete", Press<UILoadGame>(&UILoadGame::OnClickDelete), V{"MenuDeleteGameSelected", "entry 3"}, false},
        {"UILoadGame.OnClickAgreeDelete", Press<UILoadGame>(&UILoadGame::OnClickAgreeDelete), V{}, false},
        {"UILoadGame.OnClickCancelDelete", Press<UILoadGame>(&UILoadGame::OnClickCancelDelete), V{}, false},
        {"UILoadGame.OnClosePanel", Press<UILoadGame>(&UILoadGame::OnClosePanel), V{"HidePanel"}, false},
        // The entry is chosen before the screen acts on it.
        {"UINewGame.OnClickPlay", Press<UINewGame>(&UINewGame::OnClickPlay), V{"entry 0", "MenuNewGameSelected"}, false},
        {"UINewGame.OnClickStory", Press<UINewGame>(&UINewGame::OnClickStory), V{"entry 1", "MenuSelectStoryModeSelected"}, false},
        {"UINewGame.OnClickOption", Press<UINewGame>(&UINewGame::OnClickOption), V{"entry 2", "MenuOptionsSelected"}, false},
        {"UINewGame.OnClickClose", Press<UINewGame>(&UINewGame::OnClickClose), V{"OnClose"}, false},
        {"UISettingCtrl.OnClickNextLanguage", Press<UISettingCtrl>(&UISettingCtrl::OnClickNextLanguage), V{"OnChangeLanguage 1"}, true},
        {"UISettingCtrl.OnClickPrevLanguage", Press<UISettingCtrl>(&UISettingCtrl::OnClickPrevLanguage), V{"OnChangeLanguage -1"}, true},
        {"UISettingCtrl.OnClickNextResolution", Press<UISettingCtrl>(&UISettingCtrl::OnClickNextResolution), V{"OnChangeResolution 1"}, true},
        {"UISettingCtrl.OnClickPrevResolution", Press<UISettingCtrl>(&UISettingCtrl::OnClickPrevResolution), V{"OnChangeResolution -1"}, true},
        {"UISettingCtrl.OnClickNextQuality", Press<UISettingCtrl>(&UISettingCtrl::OnClickNextQuality), V{"OnChangeQuality 1"}, true},
        {"UISettingCtrl.OnClickPrevQuality", Press<UISettingCtrl>(&UISettingCtrl::OnClickPrevQuality), V{"OnChangeQuality -1"}, true},
        {"UISettingCtrl.OnClickNextBGM", Press<UISettingCtrl>(&UISettingCtrl::OnClickNextBGM), V{"OnChangeBGM 0.10"}, true},
        {"UISettingCtrl.OnClickPrevBGM", Press<UISettingCtrl>(&UISettingCtrl::OnClickPrevBGM), V{"OnChangeBGM -0.10"}, true},
        {"UISettingCtrl.OnClickNextVFX", Press<UISettingCtrl>(&UISettingCtrl::OnClickNextVFX), V{"OnChangeSFX 0.10"}, true},
        {"UISettingCtrl.OnClickPrevVFX", Press<UISettingCtrl>(&UISettingCtrl::OnClickPrevVFX), V{"OnChangeSFX -0.10"}, true},
        {"UISettingCtrl.OnClickClosePanel", Press<UISettingCtrl>(&UISettingCtrl::OnClickClosePanel), V{"OnClosePanel"}, false},
        {"UISettingCtrl.OnChangeVsync(true)", [](MenuAdapters& t, bool s) { t.Under<UISettingCtrl>(s)->OnChangeVsync(true); }, V{"OnChangeVsync true"}, true},
        {"UISettingCtrl.OnChangeVsync(false)", [](MenuAdapters& t, bool s) { t.Under<UISettingCtrl>(s)->OnChangeVsync(false); }, V{"OnChangeVsync false"}, true},
        {"UISettingCtrl.OnChangeFullScreen(true)", [](MenuAdapters& t, bool s) { t.Under<UISettingCtrl>(s)->OnChangeFullScreen(true); }, V{}, false},
        // The mode up, the entry, then the bus event for the map's mode icons.
        {"UIStory.OnClickFull", Press<UIStory>(&UIStory::OnClickFull), V{"SelectStory 0", "entry 0", "UINit"}, true},
        {"UIStory.OnClickGoldFish", Press<UIStory>(&UIStory::OnClickGoldFish), V{"SelectStory 1", "entry 1", "UINit"}, true},
        {"UIStory.OnClickFair", Press<UIStory>(&UIStory::OnClickFair), V{"SelectStory 2", "entry 2", "UINit"}, true},
        {"UIData.OnDownLeft", Press<UIData>(&UIData::OnDownLeft), V{"post OnSelectLeft"}, false},
        {"UIData.OnDownRight", Press<UIData>(&UIData::OnDownRight), V{"post OnSelectRight"}, false},
        {"UIData.OnDownUp", Press<UIData>(&UIData::OnDownUp), V{"post OnSelectUp"}, false},
        {"UIData.OnDownDown", Press<UIData>(&UIData::OnDownDown), V{"post OnSelectDown"}, false},
        {"UIData.OnUpMove", Press<UIData>(&UIData::OnUpMove), V{"post None"}, false},
        {"BackSelectSave.OnMouseDown", Press<BackSelectSave>(&BackSelectSave::OnMouseDown), V{"OnBackScene"}, false},
    };
    using DemoObserver::EventDispatcher;
    using DemoObserver::EventID;
    // Every listed event gets its own listener with its own name, so a handler that posts the
    // wrong one shows up as a different "post" line instead of as silence.
    const std::pair<EventID, const char*> events[] = {{EventID::None, "None"},
                                                      {EventID::OnSelectDown, "OnSelectDown"},
                                                      {EventID::OnSelectUp, "OnSelectUp"},
                                                      {EventID::OnSelectRight, "OnSelectRight"},
                                                      {EventID::OnSelectLeft, "OnSelectLeft"}};
    for (const Row& r : rows) {
        // Each row runs with and without a screen; the second run shows which effects do not
        // depend on a receiver.
        for (bool withScreen : {true, false}) {
            SCOPED_TRACE(std::string(r.handler) + (withScreen ? "" : " without a screen"));
            // The list, the log and the listeners are cleared before each run. A listener left
            // from the run before would write its line twice.
            got.clear();
            logs.clear();
            EventCenter::ResetForTests();
            EventCenter::AddListener(EventTypes::UINit, Delegate<>(std::function<void()>([this] { got.push_back("UINit"); })));
            for (auto [id, name] : events) {
                // The callback is called after this loop step has ended, so it keeps its own copy
                // of the name.
                std::string n = name;
                EventDispatcher::Instance()->RegisterListener(
                    id, DemoObserver::EventCallback(std::function<void(Object*)>([this, n](Object*) { got.push_back("post " + n); })));
            }
            r.press(*this, withScreen);
            std::vector<std::string> want = r.want;
            // For UIStory.OnClickFull, "SelectStory 0", "entry 0" and "UINit" shrink to "UINit"
            // alone. The UIData rows keep their line, because it starts with "post ".
            if (!withScreen)  // only the bus events are left
                std::erase_if(want, [](const std::string& s) { return s != "UINit" && s.rfind("post ", 0) != 0; });
            EXPECT_EQ(got, want);
            // Checked in both directions: with a screen the error must be absent, and without one
            // it must appear exactly in the rows marked true.
            EXPECT_EQ(Logged("has no receiver"), !withScreen && r.errorWithoutScreen);
            Frames(1);  // the dispatcher and the objects go with the frame's end
            // Comes after the frame above, so that pending removals are done first. The next run
            // then starts from an empty engine instead of beside this run's objects.
            Engine::Get().ResetForTests();
            SceneManager::ResetForTests();
        }
    }
}

// The switch's message has the adapter's own handler name: a panel on the same object and one
// above each get it once, and it does not come back to the adapter.
TEST_F(MenuAdapters, TheVsyncSwitchReachesEveryPanelOnceAndNotItself) {
    auto* s = Under<UISettingCtrl>();
    // The second recorder shares the adapter's object, while the one from Under sits on the
    // parent. Both write to the same list.
    auto* own = s->gameObject()->AddComponent<ScreenRecorder>();
    own->out = &got;
    s->OnChangeVsync(true);
    // One line comes from each recorder. If the message also came back to the adapter, its handler
    // would send again and the list would grow beyond two.
    EXPECT_EQ(got, (std::vector<std::string>{"OnChangeVsync true", "OnChangeVsync true"}));
    EXPECT_FALSE(Logged("has no receiver"));
}

TEST_F(MenuAdapters, TheFullScreenSwitchOnlyWritesALine) {
    auto* s = Under<UISettingCtrl>();
    s->OnChangeFullScreen(true);
    s->OnChangeFullScreen(false);
    // A recorder is listening above, so an empty list means that no message was sent, not that
    // nobody could hear it.
    EXPECT_TRUE(got.empty());
    // The value is written with a capital letter here, unlike the recorder's own "true" and
    // "false".
    EXPECT_TRUE(Logged("Fullscreen : True", LogLevel::Info));
    EXPECT_TRUE(Logged("Fullscreen : False", LogLevel::Info));
}

}  // namespace
