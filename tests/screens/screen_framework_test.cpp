// The screen base, tabs, the menu selector and the confirmation pop-up: layering, tab
// wrap-around, the overlay fade while paused, menu navigation with its edge state, the pop-up's
// cancel and proceed, and presses that act once.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/QAVGameManager.hpp"
#include "hazards/SortingLayerHelper.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/LocalizedText.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/MenuSelector.hpp"
#include "screens/MenuSelectorMenu.hpp"
#include "screens/MenuInput.hpp"
#include "screens/Modal.hpp"
#include "screens/QAVGUI.hpp"
#include "screens/QAVGUIManager.hpp"
#include "screens/QAVGUIScreen.hpp"
#include "screens/QAVGUITabs.hpp"
#include "screens/QAVGUITabsPanel.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// The screen that owns a menu: records the handler names that reach it.
class MenuOwner : public QAVGUI {
    VOVIV_COMPONENT(MenuOwner, QAVGUI)
public:
    // Handler names in the order they arrived, so a test can check sequence as well as presence,
    // as in MenuChanged followed by MenuSecondSelected.
    std::vector<std::string> calls;
    // Stays null in the plain menu tests, where MenuOpenModal then does no more than record its
    // name. ModalTest::BuildModal sets it.
    Ref<Modal> modal;
    // Counts proceeds instead of flagging them, so a second, unwanted proceed from one press would
    // show up as 2.
    int proceeded = 0;
    void Record(const char* name) { calls.push_back(name); }
    void MenuFirstSelected() { Record("MenuFirstSelected"); }
    void MenuSecondSelected() { Record("MenuSecondSelected"); }
    void MenuThirdSelected() { Record("MenuThirdSelected"); }
    void MenuChanged() { Record("MenuChanged"); }
    void MenuOpenModal() {
        Record("MenuOpenModal");
        if (modal) modal->Show();
    }
    void Proceed() { ++proceeded; }
    // Menu entries hold their handler as a string, so a name used in a test has to be bound here
    // with exactly the same spelling to reach its method. Proceed is left out because the pop-up
    // calls it through a delegate and not by name.
    static void DeclareMessages(MessageBinder<MenuOwner>& m) {
        m("MenuFirstSelected", &MenuOwner::MenuFirstSelected)("MenuSecondSelected", &MenuOwner::MenuSecondSelected)(
            "MenuThirdSelected", &MenuOwner::MenuThirdSelected)("MenuChanged", &MenuOwner::MenuChanged)(
            "MenuOpenModal", &MenuOwner::MenuOpenModal);
    }
};

// A screen that reads Escape itself, as the main menu does to ask before quitting.
class EscapeOpener : public Component {
    VOVIV_COMPONENT(EscapeOpener, Component)
public:
    // Assigned right after AddComponent. Until then Update finds it null and does nothing.
    Ref<Modal> modal;
    void Update() override {
        // The isShown test keeps the component from calling Show again on an open pop-up, which
        // would restart it. It reads the same Escape press that the pop-up treats as cancel, and
        // that is the clash EscapeClosesThePopUpButNotTheOneItOpened sets up.
        if (modal && !modal->isShown() && MenuInput::KeyDown(KeyCode::Escape)) modal->Show();
    }
};

// Common ground for the tab, menu and pop-up fixtures below: it builds small object trees and
// plays key presses frame by frame. Time moves forward only through Frames, so a test decides
// exactly how many updates see a key held.
class ScreenFrameworkTest : public EngineTest {
protected:
    // One simulated frame at 60 per second: 9 frames are 0.15 s and 180 frames are 3 s.
    static constexpr double kDt = 1.0 / 60.0;

    // An object under `parent`; inactive when asked, so fields can be set before its creation.
    GameObject* Make(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        // The object is switched off before it is parented and before the caller adds components,
        // so nothing on it becomes active with half its fields set. A caller that passes false has
        // to call SetActive(true) when it has finished.
        GameObject* go = GameObject::Create(name);
        if (!active) go->SetActive(false);
        if (parent) go->transform().SetParent(&parent->transform(), false);
        return go;
    }
    // A menu of entries carrying the handler names, under `owner`.
    MenuSelector* Menu(GameObject* owner, const std::vector<std::string>& handlers) {
        // The menu object is inactive while its list is filled. The selector therefore first
        // becomes active with the complete set of entries, not with an empty list that grows
        // underneath it.
        GameObject* go = Make("Menu", owner, false);
        auto* menu = go->AddComponent<MenuSelector>();
        for (size_t i = 0; i < handlers.size(); ++i) {
            GameObject* e = Make("Entry" + std::to_string(i), go);
            auto* entry = e->AddComponent<MenuSelectorMenu>();
            entry->functionHandlerName = handlers[i];
            // Each entry gets its own pair of visuals, one for the selected state and one for the
            // deselected state, as child objects of that entry.
            entry->selectedVisual = Make("Selected", e);
            entry->deselectedVisual = Make("Deselected", e);
            // List position is the entry's index, so handlers[i] belongs to index i in SelectMenu,
            // OnStartGame and selectedMenuIndex.
            menu->menus.push_back(entry);
        }
        go->SetActive(true);
        return menu;
    }
    // The key is down for the whole run of frames and is let go without a further frame. Code that
    // watches for the release sees it only when the caller runs the next frame, which lets a test
    // swap one key for another between two frames.
    void Hold(KeyCode key, int frames) {
        Input::SetKey(key, true);
        Frames(frames, kDt);
        Input::SetKey(key, false);
    }
    // One frame down and one frame up. The second frame matters: without it two taps in a row
    // would look like one long hold, and navigation that moves once per press would ignore the
    // second.
    void Tap(KeyCode key) {
        Hold(key, 1);
        Frames(1, kDt);
    }
    // The cast gives a signed count, which compares with plain integer literals in EXPECT_EQ
    // without a sign mismatch.
    int Count(const std::vector<std::string>& v, const std::string& s) { return int(std::count(v.begin(), v.end(), s)); }
    // Counts activations through the trace output and not through the owner's calls, so it also
    // catches a menu whose handler never reaches the owner. The find result is a bool and adds 0
    // or 1 per trace line.
    int MenuEvents() {
        int n = 0;
        for (auto& t : traces) n += t.find("\"event\":\"menu\"") != std::string::npos;
        return n;
    }
};

}  // namespace

REGISTER_COMPONENT(MenuOwner);
REGISTER_COMPONENT(EscapeOpener);

// --- layering ---

TEST_F(ScreenFrameworkTest, ChangeLayerGivesEachScreenABlockOfTenOrdersKeepingTheInnerOrder) {
    // The screen stays inactive until the sprites, the text and the helper all have their starting
    // orders.
    GameObject* root = Make("Screen", nullptr, false);
    auto* screen = root->AddComponent<QAVGUI>();
    // The new order is layer * 10 plus the remainder of the old order by 10. For layer 3, 7 gives
    // 37 and 15 gives 30 + 5 = 35. C++ keeps the sign of the remainder, so -13 gives 30 - 3 = 27,
    // which lies below the screen's own block of 30 to 39.
    struct Case {
        int order, expected;
    } cases[] = {{0, 30}, {7, 37}, {15, 35}, {-13, 27}};
    std::vector<SpriteRenderer*> sprites;
    for (auto& c : cases) {
        auto* r = Make("Sprite" + std::to_string(c.order), root)->AddComponent<SpriteRenderer>();
        r->sortingOrder = c.order;
        sprites.push_back(r);
    }
    GameObject* hidden = Make("Hidden", root);
    auto* text = hidden->AddComponent<TextMesh>();
    text->sortingOrder = 4;
    auto* helper = hidden->AddComponent<SortingLayerHelper>();
    helper->orderInLayer = 12;
    hidden->SetActive(false);  // inactive renderers move with the screen too
    root->SetActive(true);

    screen->ChangeLayer(3);
    for (size_t i = 0; i < sprites.size(); ++i) EXPECT_EQ(sprites[i]->sortingOrder, cases[i].expected) << cases[i].order;
    // The same rule reaches texts and sorting helpers: 4 becomes 34, and 12 becomes 30 + 2 = 32.
    EXPECT_EQ(text->sortingOrder, 34);
    EXPECT_EQ(helper->orderInLayer, 32);
    EXPECT_EQ(screen->GUISortingLayer, 3);

    // With a sorting group, only the group's order changes.
    GameObject* grouped = Make("Grouped", nullptr, false);
    // A sorting group orders its whole subtree as one unit, so the children need no block of ten.
    // The group takes the plain layer number 3, the inner sprite keeps 7, and GUISortingLayer is
    // left at 0.
    auto* group = grouped->AddComponent<SortingGroup>();
    auto* groupedScreen = grouped->AddComponent<QAVGUI>();
    auto* inner = Make("Inner", grouped)->AddComponent<SpriteRenderer>();
    inner->sortingOrder = 7;
    grouped->SetActive(true);
    groupedScreen->ChangeLayer(3);
    EXPECT_EQ(group->sortingOrder, 3);
    EXPECT_EQ(inner->sortingOrder, 7);
    EXPECT_EQ(groupedScreen->GUISortingLayer, 0);
}

// --- show and the overlay ---

TEST_F(ScreenFrameworkTest, TheOverlayFadesInOnRealTimeWhilePausedAndEachShowRestartsIt) {
    GameObject* root = Make("Pause", nullptr, false);
    auto* screen = root->AddComponent<QAVGUI>();
    screen->overlay = Make("Overlay", root)->AddComponent<SpriteRenderer>();
    screen->content = Make("Content", root);
    root->SetActive(true);
    // With the time scale at 0 a fade driven by scaled time would stay at its start for ever. The
    // alpha checks below can pass only if the fade runs on unscaled time.
    Time::SetTimeScale(0);

    screen->Show();
    EXPECT_TRUE(screen->isShown());
    // These values hold straight after Show, before a frame has run: Show itself puts the overlay
    // at alpha 0 and the content at 95 % size, so no frame can flash the finished state.
    EXPECT_FLOAT_EQ(screen->overlay->color.a, 0);
    EXPECT_FLOAT_EQ(screen->content->transform().localScale.x, 0.95f);
    Frames(9, kDt);  // 0.15 s
    // The range is loose on purpose of the curve: at 0.15 s of a 0.3 s fade the test only asks
    // that alpha is strictly between start and end, whatever the easing.
    const float halfway = screen->overlay->color.a;
    EXPECT_GT(halfway, 0.05f);
    EXPECT_LT(halfway, 0.65f);
    // 9 + 12 frames make 0.35 s, just beyond the fade, so alpha has to rest at 0.65 and not run on
    // past it.
    Frames(12, kDt);  // past 0.3 s
    EXPECT_NEAR(screen->overlay->color.a, 0.65f, 1e-4);

    // Show on a screen that is already shown is not ignored. It resets the alpha to 0 at once, and
    // the 30 frames after it (0.5 s) leave room for both the fade and the content's growth to
    // finish.
    screen->Show();
    EXPECT_FLOAT_EQ(screen->overlay->color.a, 0) << "a second Show starts from 0 again";
    Frames(30, kDt);
    EXPECT_NEAR(screen->overlay->color.a, 0.65f, 1e-4);
    EXPECT_NEAR(screen->content->transform().localScale.x, 1.f, 1e-4) << "the content comes to rest at full size";

    screen->Hide();
    EXPECT_FALSE(screen->isShown());
    // Hiding switches the screen's own object off, not just the overlay or the content.
    EXPECT_FALSE(root->activeSelf());
}

// --- tabs ---

class TabsTest : public ScreenFrameworkTest {
protected:
    // Filled by Build, which each test calls first, since the number and place of the tabs differ
    // from test to test.
    QAVGUITabs* tabs = nullptr;
    std::vector<QAVGUITabsPanel*> panel;
    GameObject* marker = nullptr;
    LocalizedText* caption = nullptr;

    // A tabbed screen of panels with tabs at the given local x.
    void Build(const std::vector<float>& tabX) {
        // Panels, marker and caption are wired up while the root is inactive, so the tabbed screen
        // wakes with its list complete.
        GameObject* root = Make("Journal", nullptr, false);
        tabs = root->AddComponent<QAVGUITabs>();
        marker = Make("TabSelected", root);
        // The y of 2 and z of 0.5 differ from the tabs' 3 and 0. A marker that copied the tab's
        // whole position, not just its x, would be noticed.
        marker->transform().localPosition = Vector3(0, 2, 0.5f);
        tabs->tabSelected = marker;
        caption = Make("Caption", root)->AddComponent<LocalizedText>();
        tabs->tabSelectedText = caption;
        for (size_t i = 0; i < tabX.size(); ++i) {
            GameObject* p = Make("Panel" + std::to_string(i), root);
            auto* tp = p->AddComponent<QAVGUITabsPanel>();
            // The first panel carries a real word because the caption's term is made from the
            // panel name: Achievements becomes UI/achievements, in lower case behind the UI/
            // prefix.
            tp->name = i == 0 ? "Achievements" : "Panel" + std::to_string(i);
            tp->tab = Make("Tab", root);
            tp->tab->transform().localPosition = Vector3(tabX[i], 3, 0);
            panel.push_back(tp);
            tabs->panels.push_back(tp);
        }
        root->SetActive(true);
        tabs->Show();
        // One frame runs after Show so that tests start from a settled screen, with no panel
        // chosen yet and the index at -1.
        Frames(1, kDt);
    }
    // Gives the index of the one visible panel, or -2 when none or several are visible. -2 is
    // never a valid index and also differs from the -1 that currentPanelIndex uses, so a failed
    // switch that leaves two panels open cannot pass for a good one.
    int Shown() {
        int shown = -1, count = 0;
        for (size_t i = 0; i < panel.size(); ++i)
            if (panel[i]->isShown()) shown = int(i), ++count;
        return count == 1 ? shown : -2;
    }
    // Shift goes down before Tab and comes up after it, so it is held in both of the frames that
    // Tap runs.
    void ShiftTab() {
        Input::SetKey(KeyCode::LeftShift, true);
        Tap(KeyCode::Tab);
        Input::SetKey(KeyCode::LeftShift, false);
    }
};

TEST_F(TabsTest, EveryPanelStartsHiddenAndTabWrapsBothWays) {
    Build({-2, 0, 2});
    for (auto* p : panel) EXPECT_FALSE(p->isShown());
    EXPECT_EQ(tabs->currentPanelIndex, -1);
    Tap(KeyCode::Tab);
    EXPECT_EQ(tabs->currentPanelIndex, 0) << "the first Tab";
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(caption->Term(), "UI/achievements");

    // From -1 a step back gives -1 - 1 + 3 = 1 modulo 3, so with three panels the first Shift+Tab
    // lands on the middle one and not on the last. The index is put back to -1 by hand to reach
    // that state again.
    tabs->currentPanelIndex = -1;
    ShiftTab();
    EXPECT_EQ(tabs->currentPanelIndex, 1) << "the first Shift+Tab of three panels";

    // The two wrapping moves come first (2 forward to 0, 0 back to 2), then one plain step each
    // way.
    struct Case {
        int from;
        bool shift;
        int to;
    } cases[] = {{2, false, 0}, {0, true, 2}, {1, false, 2}, {1, true, 0}};
    for (const Case& c : cases) {
        // ChangePanel sets the starting point directly. It plays no sound, so the count further
        // down is made of key presses alone.
        tabs->ChangePanel(c.from);
        c.shift ? ShiftTab() : Tap(KeyCode::Tab);
        EXPECT_EQ(tabs->currentPanelIndex, c.to) << c.from << (c.shift ? " shift" : "");
        EXPECT_EQ(Shown(), c.to);
    }
    std::vector<std::string> sounds = SoundsPlayed();
    EXPECT_EQ(sounds.front(), "sfx_ui_journal_open");
    // Six presses in all: the first Tab, the first Shift+Tab and the four cases.
    EXPECT_EQ(Count(sounds, "sfx_ui_tab_change"), 6) << "each Tab, none for ChangePanel";
}

TEST_F(TabsTest, TheMarkerFollowsTheTabWithinItsRange) {
    Build({-9, 1.5f, 12});
    // The marker's x is the tab's x clamped to -4.17 to 4.4. -9 is lifted to -4.17, 1.5 is inside
    // and stays, and 12 is cut to 4.4, while y and z keep the marker's own values.
    for (auto [index, x] : std::vector<std::pair<int, float>>{{0, -4.17f}, {1, 1.5f}, {2, 4.4f}}) {
        tabs->ChangePanel(index);
        EXPECT_FLOAT_EQ(marker->transform().localPosition.x, x);
        EXPECT_FLOAT_EQ(marker->transform().localPosition.y, 2);
        EXPECT_FLOAT_EQ(marker->transform().localPosition.z, 0.5f);
    }
}

TEST_F(TabsTest, EscapeResumesTheGameAndTheSameFrameStillTakesTab) {
    Build({-2, 0, 2});
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    gm->Pause();
    ASSERT_FLOAT_EQ(Time::timeScale(), 0);
    // Both keys go down before the same frame, so a single update has to handle the two. Resuming
    // must not return early: the time scale goes back to 1 and the first panel opens from index -1
    // in that one frame.
    Input::SetKey(KeyCode::Escape, true);
    Input::SetKey(KeyCode::Tab, true);
    Frames(1, kDt);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(gm->Paused);
    EXPECT_EQ(Count(SoundsPlayed(), "sfx_ui_journal_close"), 1);
    EXPECT_EQ(tabs->currentPanelIndex, 0);
}

TEST_F(TabsTest, TouchHandlersWithoutASoundPlayerFallBackToTheNamedSounds) {
    Build({-2, 0, 2});
    // TabUi picks a tab by index, and OnClickChangeTab steps to the next one, here from 2 around
    // to 0. Each gives one change sound, hence the count of 2.
    tabs->TabUi(2);
    EXPECT_EQ(Shown(), 2);
    tabs->OnClickChangeTab();
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(Count(SoundsPlayed(), "sfx_ui_tab_change"), 2);
    tabs->TabUi(7);  // no such tab: nothing changes
    EXPECT_EQ(Shown(), 0);
}

TEST_F(TabsTest, ATabbedScreenWithoutPanelsDoesNothingAndLogsOnce) {
    Build({});
    // Three requests to change tab with an empty list. The index has to stay at -1, as stepping
    // modulo a panel count of zero would be a division by zero, and the message must appear once
    // and not once per request.
    Tap(KeyCode::Tab);
    Tap(KeyCode::Tab);
    tabs->OnClickChangeTab();
    EXPECT_EQ(tabs->currentPanelIndex, -1);
    int told = 0;
    for (auto& l : logs) told += l.line.find("without panels") != std::string::npos;
    EXPECT_EQ(told, 1);
}

// No QAVGUIManager exists in this scene, so the screen has nothing to join and must keep the
// parent it was given. The last test of these covers the case with a manager.
TEST_F(ScreenFrameworkTest, AScreenWithoutAnInterfaceManagerStaysWhereItIs) {
    GameObject* root = Make("Root");
    GameObject* go = Make("Screen", root);
    go->AddComponent<QAVGUIScreen>();
    Frames(1, kDt);
    EXPECT_EQ(go->transform().parent(), &root->transform());
}

// --- menu selector ---

class MenuTest : public ScreenFrameworkTest {
protected:
    MenuOwner* owner = nullptr;
    MenuSelector* menu = nullptr;
    // Makes an owner with a menu of `entries` entries under it. The selector is already active
    // when the axis and the change handler are set, but no frame has run yet. Index 0 is the
    // starting selection.
    void Build(int entries, MenuSelector::Axis axis = MenuSelector::Axis::Vertical) {
        GameObject* root = Make("Owner");
        owner = root->AddComponent<MenuOwner>();
        std::vector<std::string> handlers = {"MenuFirstSelected", "MenuSecondSelected", "MenuThirdSelected", "", ""};
        // resize cuts the list to the first `entries` names, and to nothing for 0. Entries 3 and 4
        // would carry an empty handler name.
        handlers.resize(entries);
        menu = Menu(root, handlers);
        menu->axis = axis;
        menu->onChangeHandlerName = "MenuChanged";
        Frames(1, kDt);
        // Setting up may itself report a change, so calls and traces are emptied after the first
        // frame. What a test then reads comes from its own input.
        owner->calls.clear();
        traces.clear();
    }
    // Asks the entries themselves, not the menu's index, and gives -2 unless exactly one is
    // selected. This is how a test notices an index that moved while the old entry stayed
    // highlighted.
    int Selected() {
        int n = 0, at = -1;
        for (size_t i = 0; i < menu->menus.size(); ++i)
            if (menu->menus[i]->isSelected()) ++n, at = int(i);
        return n == 1 ? at : -2;
    }
};

TEST_F(MenuTest, NavigationMovesOncePerPressWithItsEdgeState) {
    // A step's input runs on the state the step before it left, so the order of the table is part
    // of the test.
    struct Step {
        const char* what;
        std::function<void()> input;
        int expected;
    };
    // The selection runs 1, 1, 2, 2, 0, 0, 0, 1. Holding Down for 180 frames moves one entry, not
    // one per frame, and only a new press moves again. The end of the list does not wrap: Down on
    // entry 2 stays on 2.
    const std::vector<Step> steps = {
        {"hold Down 3 s", [this] { Hold(KeyCode::DownArrow, 180); }, 1},
        {"release", [this] { Frames(1, kDt); }, 1},
        {"Down again", [this] { Tap(KeyCode::DownArrow); }, 2},
        {"Down past the last", [this] { Tap(KeyCode::DownArrow); }, 2},
        {"Down then Up without a release",
         [this] {
             // The menu is on the last entry here, so this press changes nothing but leaves Down
             // marked as held. SelectMenu(0) then moves the selection without a key, and the frame
             // after it shows that the old hold is not taken for a new press.
             Input::SetKey(KeyCode::DownArrow, true);
             Frames(1, kDt);
             menu->SelectMenu(0);
             Input::SetKey(KeyCode::DownArrow, true);
             Frames(1, kDt);  // still held: no move
             // Down is let go and Up pressed with no frame in between, so no update sees both keys
             // up. The selection is already at 0, and Up has to leave it there.
             Input::SetKey(KeyCode::DownArrow, false);
             Input::SetKey(KeyCode::UpArrow, true);
             Frames(1, kDt);
             Input::SetKey(KeyCode::UpArrow, false);
             Frames(1, kDt);
         },
         0},
        {"both held: previous wins",
         [this] {
             // Starting from the middle entry lets either direction show: next would give 2,
             // previous gives 0.
             menu->SelectMenu(1);
             Input::SetKey(KeyCode::DownArrow, true);
             Input::SetKey(KeyCode::UpArrow, true);
             Frames(1, kDt);
             Input::SetKey(KeyCode::DownArrow, false);
             Input::SetKey(KeyCode::UpArrow, false);
             Frames(1, kDt);
         },
         0},
        {"stick at the threshold",
         [this] {
             // Exactly -0.1 does not count as a push and -0.11 in the next step does, so the
             // threshold is exclusive. A negative value on the vertical axis means down, which is
             // the next entry.
             Input::SetStickAxis("Vertical", -0.1f);
             Frames(2, kDt);
             Input::SetStickAxis("Vertical", 0);
             Frames(1, kDt);
         },
         0},
        {"stick past the threshold",
         [this] {
             // Two frames past the threshold still move one entry, from 0 to 1: the stick follows
             // the same once-per-press rule as the keys.
             Input::SetStickAxis("Vertical", -0.11f);
             Frames(2, kDt);
             Input::SetStickAxis("Vertical", 0);
             Frames(1, kDt);
         },
         1},
    };
    Build(3);
    for (const Step& s : steps) {
        s.input();
        // Both views are compared, the index the menu reports and the entry that is highlighted,
        // since they could drift apart.
        EXPECT_EQ(menu->selectedMenuIndex(), s.expected) << s.what;
        EXPECT_EQ(Selected(), s.expected) << s.what;
    }
    EXPECT_TRUE(owner->calls.size() > 0);
    // No step confirms anything, so a handler other than the change one would mean that moving had
    // activated an entry.
    for (auto& c : owner->calls) EXPECT_EQ(c, "MenuChanged");
}

TEST_F(MenuTest, AtTheFirstEntryUpStaysButStillSoundsAndSendsTheChange) {
    Build(3);
    // The press has nowhere to go, yet it counts as a change: the click sound and the MenuChanged
    // message come even though the index stays at 0. A handler for the change can therefore run
    // without the selection having moved.
    Tap(KeyCode::UpArrow);
    EXPECT_EQ(menu->selectedMenuIndex(), 0);
    EXPECT_EQ(owner->calls, std::vector<std::string>{"MenuChanged"});
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"sfx_ui_click_1"});
}

TEST_F(MenuTest, AHorizontalMenuStepsLeftToPrevious) {
    Build(3, MenuSelector::Axis::Horizontal);
    Tap(KeyCode::RightArrow);
    Tap(KeyCode::RightArrow);
    EXPECT_EQ(menu->selectedMenuIndex(), 2);
    Tap(KeyCode::LeftArrow);
    EXPECT_EQ(menu->selectedMenuIndex(), 1);
    Tap(KeyCode::DownArrow);  // not this menu's keys
    EXPECT_EQ(menu->selectedMenuIndex(), 1);
    // A negative horizontal value is left, which means previous, so one frame of it goes from 1 to
    // 0.
    Input::SetStickAxis("Horizontal", -0.5f);
    Frames(1, kDt);
    Input::SetStickAxis("Horizontal", 0);
    EXPECT_EQ(menu->selectedMenuIndex(), 0);
}

TEST_F(MenuTest, SpaceActivatesTheCurrentEntryAndTracesIt) {
    Build(3);
    Tap(KeyCode::DownArrow);
    Tap(KeyCode::Space);
    // The move sends the change with the first click sound, and the activation sends the entry's
    // own handler with the second. The exact lists also show that activating does not report
    // another change.
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"MenuChanged", "MenuSecondSelected"}));
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"sfx_ui_click_1", "sfx_ui_click_2"}));
    bool traced = false;
    for (auto& t : traces)
        traced |= t.find("\"event\":\"menu\",\"screen\":\"Owner\",\"entry\":1,\"handler\":\"MenuSecondSelected\"") !=
                  std::string::npos;
    EXPECT_TRUE(traced);
}

TEST_F(MenuTest, ADisabledMenuIgnoresKeysButNotTouch) {
    Build(3);
    menu->SelectMenu(1);
    owner->calls.clear();
    // Disabling takes the highlight off but remembers the position, so enabling it again can bring
    // back the same entry.
    menu->isEnabled(false);
    EXPECT_EQ(Selected(), -2) << "every entry deselected";
    EXPECT_EQ(menu->selectedMenuIndex(), 1) << "the index is kept";
    Tap(KeyCode::DownArrow);
    Tap(KeyCode::Space);
    EXPECT_TRUE(owner->calls.empty());

    // A touch names its entry directly and works on a disabled menu. It first moves the selection
    // from 1 to 2 and then activates, so the owner hears of the change before the handler.
    menu->OnStartGame(2);
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"MenuChanged", "MenuThirdSelected"}));
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"sfx_ui_click_1", "sfx_ui_click_2"}));

    owner->calls.clear();
    menu->isEnabled(false);
    EXPECT_TRUE(owner->calls.empty()) << "the same value does nothing";
    // The highlight returns on entry 2, where the touch left the index, and the owner is told of
    // it as a change.
    menu->isEnabled(true);
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(owner->calls, std::vector<std::string>{"MenuChanged"});
}

TEST_F(MenuTest, RemovingTheSelectedEntryHidesItAndSelectsTheFirst) {
    Build(3);
    menu->SelectMenu(2);
    // The object is fetched before the removal, because afterwards menus[2] no longer exists.
    GameObject* removed = menu->menus[2]->gameObject();
    // Removal switches the entry's object off and takes it out of the list. The selected index 2
    // would then point past the two that remain, so the selection goes back to 0.
    menu->RemoveMenuAt(2);
    EXPECT_FALSE(removed->activeSelf());
    EXPECT_EQ(menu->menus.size(), 2u);
    EXPECT_EQ(Selected(), 0);
    menu->RemoveMenuAt(5);  // out of range: nothing
    EXPECT_EQ(menu->menus.size(), 2u);
}

TEST_F(MenuTest, ATapOnAnEntrySendsItsHandlerAndOnSelectMeMovesTheSelection) {
    Build(3);
    // The message goes to the entry's own object, as a tap on it would. It sends the handler
    // without a change message and without moving the highlight, unlike OnSelectMe below, which
    // selects first and then activates.
    menu->menus[2]->gameObject()->SendMessage("OnMouseDown");
    EXPECT_EQ(owner->calls, std::vector<std::string>{"MenuThirdSelected"});
    EXPECT_EQ(menu->selectedMenuIndex(), 0) << "a tap leaves the selection";
    owner->calls.clear();
    menu->menus[1]->OnSelectMe();
    EXPECT_EQ(menu->selectedMenuIndex(), 1);
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"MenuChanged", "MenuSecondSelected"}));
}

TEST_F(MenuTest, AMenuWithoutEntriesDoesNothingAndLogsOnce) {
    Build(0);
    // A key, a selection and a touch in turn, none with an entry to act on. The three together may
    // write the message once.
    Tap(KeyCode::Space);
    menu->SelectMenu(3);
    menu->OnStartGame(0);
    EXPECT_TRUE(owner->calls.empty());
    int told = 0;
    for (auto& l : logs) told += l.line.find("without entries") != std::string::npos;
    EXPECT_EQ(told, 1);
}

// --- the confirmation pop-up ---

class ModalTest : public MenuTest {
protected:
    Modal* modal = nullptr;
    // Adds a hidden pop-up under the owner. With a selector its entries are confirm at 0 and
    // cancel at 1; without one the pop-up has to read the OK and Cancel buttons itself.
    void BuildModal(bool withSelector) {
        Build(3);
        // Lets the owner's first entry open the pop-up, which is needed for the test in which a
        // single Space opens it.
        menu->menus[0]->functionHandlerName = "MenuOpenModal";
        GameObject* go = Make("Modal", owner->gameObject(), false);
        modal = go->AddComponent<Modal>();
        if (withSelector) modal->menuSelector = Menu(go, {"MenuModalPositive", "MenuModalNegative"});
        go->SetActive(true);
        // The pop-up is activated once with its fields set and then hidden, so tests begin with it
        // closed and open it through Show.
        modal->Hide();
        owner->modal = modal;
        // The delegate ties the owner object and its method together, so `proceeded` counts
        // confirmations and nothing else.
        modal->OnProceed.Add(Delegate<>(owner, &MenuOwner::Proceed));
        Frames(1, kDt);
    }
};

TEST_F(ModalTest, OpensOnItsCancelEntryAndCancelHidesItWithoutProceeding) {
    BuildModal(true);
    modal->Show();
    Frames(1, kDt);
    // Index 1 is MenuModalNegative. The pop-up opens on the harmless choice, so a hasty confirm
    // closes it and does not proceed.
    EXPECT_EQ(modal->menuSelector->selectedMenuIndex(), 1);
    VirtualInput::TapButton("Cancel");
    Frames(1, kDt);
    EXPECT_FALSE(modal->isShown());
    EXPECT_EQ(owner->proceeded, 0);
    EXPECT_EQ(Count(SoundsPlayed(), "sfx_ui_click_2"), 1);

    modal->Show();
    menu->isEnabled(false);  // the owner's menu gives the pop-up the input
    Frames(1, kDt);
    Tap(KeyCode::Space);  // the cancel entry
    EXPECT_FALSE(modal->isShown());
    EXPECT_EQ(owner->proceeded, 0);
}

TEST_F(ModalTest, TheConfirmEntryProceedsAndLeavesThePopUpShown) {
    BuildModal(true);
    modal->Show();
    menu->isEnabled(false);
    Frames(1, kDt);
    // Up goes from cancel at 1 to confirm at 0, and Space then activates it. The pop-up raises
    // OnProceed but does not close itself, so hiding it is left to whoever listens.
    Tap(KeyCode::UpArrow);
    Tap(KeyCode::Space);
    EXPECT_EQ(owner->proceeded, 1);
    EXPECT_TRUE(modal->isShown());
    // Remove is given a newly built delegate, so it has to match by object and method and not by
    // identity. The direct call after it would raise the count to 2 if the match had failed.
    modal->OnProceed.Remove(Delegate<>(owner, &MenuOwner::Proceed));
    modal->MenuModalPositive();
    EXPECT_EQ(owner->proceeded, 1) << "unsubscribed";
}

TEST_F(ModalTest, WithoutASelectorOkProceedsAndCancelHides) {
    BuildModal(false);
    modal->Show();
    menu->isEnabled(false);  // "OK" confirms a menu too: the owner's gives the pop-up the input
    Frames(1, kDt);
    VirtualInput::TapButton("OK");
    Frames(1, kDt);
    EXPECT_EQ(owner->proceeded, 1);
    EXPECT_TRUE(modal->isShown());
    VirtualInput::TapButton("Cancel");
    Frames(1, kDt);
    EXPECT_FALSE(modal->isShown());
    EXPECT_EQ(owner->proceeded, 1);
}

// On a keyboard Escape is also "Cancel": it closes a pop-up, and the Escape a screen took to
// open one does not also close it.
TEST_F(ModalTest, EscapeClosesThePopUpButNotTheOneItOpened) {
    for (bool withSelector : {true, false}) {
        SCOPED_TRACE(withSelector ? "with a selector" : "without");
        // Each pass needs a fresh engine, so the one set up for the test is torn down first. The
        // framework's own TearDown after the body then ends the last pass, and the calls stay in
        // pairs. BuildModal replaces the pointers left from the earlier pass.
        TearDown();
        SetUp();
        BuildModal(withSelector);
        menu->isEnabled(false);
        modal->Show();
        Frames(1, kDt);
        Tap(KeyCode::Escape);
        EXPECT_FALSE(modal->isShown());
        EXPECT_EQ(owner->proceeded, 0);

        // The opener is added only now. Had it been there for the first Escape, it could have
        // opened the pop-up again with the same press that closed it.
        owner->gameObject()->AddComponent<EscapeOpener>()->modal = modal;
        Tap(KeyCode::Escape);
        EXPECT_TRUE(modal->isShown()) << "one press, one step";
        if (!withSelector) {
            // Without a selector the Return key reaches the pop-up as OK, and this also shows that
            // the press that opened it has not left it deaf to later ones.
            Tap(KeyCode::Return);  // "OK"
            EXPECT_EQ(owner->proceeded, 1);
        }
    }
}

TEST_F(ModalTest, OneSpaceOpensThePopUpAndDoesNotAlsoActOnIt) {
    BuildModal(true);
    // Entry 0 holds MenuOpenModal. Selecting it may report a change, so calls and traces are
    // emptied before the press that is measured.
    menu->SelectMenu(0);
    owner->calls.clear();
    traces.clear();
    Tap(KeyCode::Space);
    EXPECT_TRUE(modal->isShown()) << "the press opened the pop-up";
    EXPECT_EQ(owner->calls, std::vector<std::string>{"MenuOpenModal"});
    // The pop-up's own menu becomes active during the frame in which Space is down, with cancel
    // selected. If it read the key too, there would be a second menu event and the pop-up would be
    // closed again at once.
    EXPECT_EQ(MenuEvents(), 1) << "and nothing read it again in that frame";
}

TEST_F(MenuTest, OneSpaceActivatesOneMenuOnly) {
    Build(3);
    // A second enabled menu under the same owner, with a single entry selected. Each menu alone
    // would answer Space, so the first to read the press has to use it up for the other.
    MenuSelector* second = Menu(owner->gameObject(), {"MenuThirdSelected"});
    Frames(1, kDt);
    owner->calls.clear();
    Tap(KeyCode::Space);
    EXPECT_EQ(owner->calls.size(), 1u) << "two enabled menus, one press";
    (void)second;
}

TEST_F(ScreenFrameworkTest, AScreenJoinsTheInterfaceManagerAndTheManagerIsGoneWithItsScene) {
    GameObject* gui = Make("GUI");
    auto* manager = gui->AddComponent<QAVGUIManager>();
    // The manager can be found as soon as the component is added, before a frame has run.
    EXPECT_EQ(QAVGUIManager::Instance(), manager);
    GameObject* go = Make("Screen");
    go->AddComponent<QAVGUIScreen>();
    Frames(1, kDt);
    // The screen was made without a parent, and within one frame it has moved itself under the
    // manager's object.
    EXPECT_EQ(go->transform().parent(), &gui->transform());

    // The instance pointer has to be cleared when its object goes. Otherwise a screen in the next
    // scene would attach itself to freed memory.
    Destroy(gui);
    Frames(1, kDt);
    EXPECT_EQ(QAVGUIManager::Instance(), nullptr) << "no dangling manager";
}
