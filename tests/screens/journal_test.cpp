// The journal: the list's and the grid's windows and pages, key repeat in game and real time,
// touches, row names, the read marks kept in the save, the panels' details and statistics.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "edition/EventDispatcher.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Template.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/store/Files.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/ScreenData.hpp"
#include "screens/ScreenDataGridMenu.hpp"
#include "screens/ScreenDataListMenu.hpp"
#include "screens/ScreenDataPanel.hpp"
#include "screens/UI_AchieveMouse.hpp"
#include "state/QAVDataManager.hpp"
#include "state/SaveData.hpp"
#include "state/StringUtil.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using Entries = std::vector<std::shared_ptr<ItemData>>;

// Entries m0, m1 and so on, all locked or all unlocked. No order number is set here, though
// Shown() later reads oderID as the position in the data.
Entries MakeEntries(int count, bool unlocked = true) {
    Entries out;
    for (int i = 0; i < count; ++i) {
        auto m = std::make_shared<MemoData>();
        m->id = "m" + std::to_string(i);
        m->icon = "ui_icon_life";
        m->isUnlocked = unlocked;
        out.push_back(m);
    }
    return out;
}

// Fixture that builds a list or a grid from bare objects, without the journal's template, and
// drives it with keys, touches and direct calls. Saves go to a temp folder.
class JournalTest : public EngineTest {
protected:
    static constexpr double kDt = 1.0 / 60.0;
    void SetUp() override {
        EngineTest::SetUp();
        savedData = Folders::persistentDataPath();
        Folders::SetPersistentData(dir.path());
    }
    // The folder is switched back after the engine's teardown, so anything written on the way down
    // still lands in the temp folder. The scale is reset for tests that ran at 0.
    void TearDown() override {
        Time::SetTimeScale(1);
        EngineTest::TearDown();
        Folders::SetPersistentData(savedData);
    }
    // With a null parent the object stays at the top of the scene.
    GameObject* Make(const std::string& name, GameObject* parent) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform().SetParent(&parent->transform(), false);
        return go;
    }
    template <class Item>
    Item* Cell(GameObject* parent, bool withText) {
        // Builds the one row or cell that a menu takes as its pattern. The object is off while its
        // children and fields are filled in, so the component first becomes active complete.
        GameObject* go = Make("Item", parent);
        go->SetActive(false);
        auto* item = go->AddComponent<Item>();
        Make("odre", go)->AddComponent<TextMesh>();
        item->icon = Make("Icon", go)->AddComponent<SpriteRenderer>();
        item->background = Make("Background", go)->AddComponent<SpriteRenderer>();
        item->iconRead = Make("Unread", go);
        item->spriteIconDefault = Sprite::Find("ui_cursor");
        // Checked at compile time: for an item type without a text field this branch is dropped,
        // so one template serves both menus.
        if constexpr (requires { item->text; })
            if (withText) item->text = Make("Text", go)->AddComponent<TextMesh>();
        go->SetActive(true);
        return item;
    }
    // One pattern row is supplied, and the menu makes its six visible rows from it. The root stays
    // off until the row and the knob are set; the data follows once it is active.
    ScreenDataListMenu* List(int count, bool unlocked = true) {
        GameObject* root = GameObject::Create("ListMenu");
        root->SetActive(false);
        auto* list = root->AddComponent<ScreenDataListMenu>();
        list->menuItem = Cell<ScreenDataListMenuItem>(Make("Rows", root), true);
        list->scrollBarKnob = Make("Knob", root);
        root->SetActive(true);
        list->SetData(MakeEntries(count, unlocked));
        Frames(1, kDt);  // first start: the first entry is selected
        return list;
    }
    // Built like List(), but entry 0 is selected by hand instead of being left to the first frame.
    // With a count of 0 this is also a selection in an empty menu.
    ScreenDataGridMenu* Grid(int count) {
        GameObject* root = GameObject::Create("GridMenu");
        root->SetActive(false);
        auto* grid = root->AddComponent<ScreenDataGridMenu>();
        grid->menuItem = Cell<ScreenDataGridMenuItem>(Make("Cells", root), false);
        grid->scrollBarKnob = Make("Knob", root);
        root->SetActive(true);
        grid->SetData(MakeEntries(count));
        grid->SelectItem(0);
        Frames(1, kDt);
        return grid;
    }
    // Entries shown, first and last, as the visible rows or cells hold them.
    template <class Menu>
    std::pair<int, int> Shown(Menu* m) {
        // Switched-off rows are skipped, so the spare rows of a short list don't count. The result
        // is {-1, -1} when nothing is shown.
        int first = -1, last = -1;
        for (auto& item : m->menuItems) {
            if (!item->gameObject()->activeSelf()) continue;
            int id = item->itemData()->oderID;
            if (first < 0) first = id;
            last = id;
        }
        return {first, last};
    }
    // The last frame runs with the key up, so the menus notice the release and the next Hold
    // counts as a new press. One frame held gives a single step, well before the repeat starts.
    void Hold(KeyCode key, int frames) {
        Input::SetKey(key, true);
        Frames(frames, kDt);
        Input::SetKey(key, false);
        Frames(1, kDt);
    }

    TempDir dir;
    std::string savedData;
};

// Each case starts from a new list at offset 0. Scrolling keeps the selection at row 4 or above
// until the offset reaches count - 6: entry 40 of 87 gives 40 - 4 = 36, while entry 86 would give
// 82 and is held at 81, which puts it in row 5. Selections of 200 and -3 are clamped to the last
// and first entry.
TEST_F(JournalTest, TheListKeepsTheSelectionInsideRowsOneToFour) {
    struct Case {
        int count, select, offset;
        float knob;
    } cases[] = {
        {87, 0, 0, 0},   {87, 4, 0, 0},        {87, 5, 1, -4.f / 81}, {87, 40, 36, -36 * 4.f / 81},
        {87, 86, 81, -4}, {87, 200, 81, -4},   {87, -3, 0, 0},        {10, 9, 4, -4},
        {6, 5, 0, 0},    {4, 3, 0, 0},
    };
    for (const Case& c : cases) {
        ScreenDataListMenu* list = List(c.count);
        list->SelectItem(c.select);
        const std::string at = std::to_string(c.count) + "/" + std::to_string(c.select);
        EXPECT_EQ(list->offsetItemIndex, c.offset) << at;
        // The knob travels from 0 to -4 in proportion to the offset: 36 of 81 gives -36 * 4 / 81.
        // With six entries or fewer there is nothing to scroll and it stays at 0.
        EXPECT_FLOAT_EQ(list->scrollBarKnob->transform().localPosition.y, c.knob) << at;
        // The visible row is the entry's index less the offset, which must stay within the rows
        // for this lookup to be valid.
        EXPECT_EQ(list->menuItems[list->currentItemIndex - list->offsetItemIndex]->isSelected(), true) << at;
        list->gameObject()->SetActive(false);
    }
}

TEST_F(JournalTest, ListPagesBySixAndAShortListHidesItsSpareRows) {
    ScreenDataListMenu* list = List(87);
    // Each step holds the page direction and the offset expected after it; the last one pages back
    // from the start and must stay at 0.
    std::vector<std::pair<bool, int>> steps = {{true, 6}, {true, 12}, {false, 6}, {false, 0}, {false, 0}};
    for (auto [forward, offset] : steps) {
        list->Fanye(forward);
        EXPECT_EQ(list->offsetItemIndex, offset);
        // A page puts the selection on the second visible row, and HoseUm follows it.
        EXPECT_EQ(list->currentItemIndex, offset + 1);
        EXPECT_EQ(list->HoseUm, 1);
    }
    // Fourteen pages reach the end, where 78 + 6 = 84 is cut to 81, the last offset that still
    // fills six rows. The remaining calls must change nothing.
    for (int i = 0; i < 20; ++i) list->Fanye(true);
    EXPECT_EQ(Shown(list), std::make_pair(81, 86));

    ScreenDataListMenu* small = List(4);
    EXPECT_EQ(Shown(small), std::make_pair(0, 3));
    EXPECT_FALSE(small->menuItems[4]->gameObject()->activeSelf());
    EXPECT_FALSE(small->menuItems[5]->gameObject()->activeSelf());
    small->Fanye(true);
    EXPECT_EQ(small->offsetItemIndex, 0);
    EXPECT_EQ(Shown(small), std::make_pair(0, 3));
    // Even when the page can't move, the selection goes to the second row.
    EXPECT_EQ(small->currentItemIndex, 1);

    ScreenDataListMenu* one = List(1);
    one->Fanye(true);
    EXPECT_EQ(one->currentItemIndex, 0) << "a page never selects past the data";
}

// The grid shows 30 cells in rows of 5. The last page begins on a whole row: 87 entries make 18
// rows, 18 - 6 = 12 are above it, so it starts at 12 * 5 = 60. For 42 entries that is 9 - 6 = 3
// rows, or 15.
TEST_F(JournalTest, TheGridPagesByThirtyAndAlignsTheLastPageToWholeRows) {
    struct Case {
        int count;
        std::vector<std::pair<int, int>> pages;  // shown after each page forward
        int lastPage;
    } cases[] = {
        {87, {{30, 59}, {60, 86}, {60, 86}}, 60},
        {42, {{15, 41}, {15, 41}}, 15},
        {30, {{0, 29}}, 0},
        {12, {{0, 11}}, 0},
    };
    for (const Case& c : cases) {
        ScreenDataGridMenu* grid = Grid(c.count);
        EXPECT_EQ(grid->LastPageOffset(), c.lastPage) << c.count;
        for (auto [first, last] : c.pages) {
            grid->Fanye(true);
            EXPECT_EQ(Shown(grid), std::make_pair(first, last)) << c.count;
            // A page selects the first cell of its second row, five after the first one shown,
            // limited to the last entry.
            EXPECT_EQ(grid->currentItemIndex, std::min(first + 5, c.count - 1)) << c.count;
        }
        // Three pages back are enough to return from the furthest case, 60 to 30 to 0, and to try
        // once more at the start.
        grid->Fanye(false);
        grid->Fanye(false);
        grid->Fanye(false);
        EXPECT_EQ(grid->offsetItemIndex, 0) << c.count;
        grid->gameObject()->SetActive(false);
    }
    ScreenDataGridMenu* grid = Grid(87);
    grid->Fanye(true);
    EXPECT_EQ(grid->currentItemIndex, 35);
    // Twelve rows can be scrolled, so offset 30 is halfway along and the knob sits at -2.
    EXPECT_FLOAT_EQ(grid->scrollBarKnob->transform().localPosition.y, 30.f / (5 * 12) * -4);
}

// Twelve entries fill rows 0-4 and 5-9 and leave 10 and 11 in a short last row. Down from 8 would
// be 13, beyond the data, and so takes 11.
TEST_F(JournalTest, GridKeysWrapRowsAndStopAtTheEnds) {
    ScreenDataGridMenu* grid = Grid(12);
    grid->SelectItem(4);
    Hold(KeyCode::RightArrow, 1);
    EXPECT_EQ(grid->currentItemIndex, 5) << "column 4 goes on to the next row";
    grid->SelectItem(8);
    Hold(KeyCode::DownArrow, 1);
    EXPECT_EQ(grid->currentItemIndex, 11) << "down from the last row takes the last entry";
    grid->SelectItem(2);
    // Counted after SelectItem, so that just the key's own sound is measured.
    const size_t sounds = SoundsPlayed().size();
    Hold(KeyCode::UpArrow, 1);
    EXPECT_EQ(grid->currentItemIndex, 2);
    EXPECT_EQ(SoundsPlayed().size(), sounds + 1) << "up in the first row still clicks";
    grid->SelectItem(0);
    Hold(KeyCode::LeftArrow, 1);
    EXPECT_EQ(grid->currentItemIndex, 0);
}

// Both menus share the key, once at scale 1 and once at 0. At 0 the game clock stands still, so
// the repeat has to run on real time for the moves to come at the same moments.
TEST_F(JournalTest, AHeldKeyRepeatsAfterAQuarterSecondThenEveryTenthInGameOrRealTime) {
    for (float scale : {1.f, 0.f}) {
        Time::SetTimeScale(scale);
        ScreenDataListMenu* list = List(40);
        ScreenDataGridMenu* grid = Grid(87);
        std::vector<double> listMoves, gridMoves;
        int lastList = list->currentItemIndex, lastGrid = grid->currentItemIndex;
        Input::SetKey(KeyCode::DownArrow, true);
        // Over 0.5 s the moves fall at 0, 0.25, 0.35 and 0.45; the next would come at 0.55, after
        // the loop. Both menus have entries enough that no end stops them sooner.
        for (int f = 0; f <= 30; ++f) {  // 0 .. 0.5 s
            Frames(1, kDt);
            if (list->currentItemIndex != lastList) listMoves.push_back(f * kDt);
            if (grid->currentItemIndex != lastGrid) gridMoves.push_back(f * kDt);
            lastList = list->currentItemIndex;
            lastGrid = grid->currentItemIndex;
        }
        Input::SetKey(KeyCode::DownArrow, false);
        // Half a second with the key up is long enough for a repeat that wasn't stopped to show
        // itself.
        Frames(30, kDt);
        for (auto* moves : {&listMoves, &gridMoves}) {
            ASSERT_EQ(moves->size(), 4u) << "scale " << scale;
            const double expected[] = {0, 0.25, 0.35, 0.45};
            // A move can be seen only on a whole frame, hence the tolerance of one and a half
            // frames.
            for (int i = 0; i < 4; ++i) EXPECT_NEAR((*moves)[i], expected[i], 1.5 * kDt) << "scale " << scale << " move " << i;
        }
        EXPECT_EQ(list->currentItemIndex, 4) << "released: no more moves";
        // Four moves down at five cells a row.
        EXPECT_EQ(grid->currentItemIndex, 20);
        // The menus must be gone before the next scale, or they would answer the same key; the
        // frame after lets the destruction finish.
        Destroy(list->gameObject());
        Destroy(grid->gameObject());
        Frames(1, kDt);
    }
}

TEST_F(JournalTest, TouchesMoveOnceAndRememberTheTouchedRow) {
    ScreenDataListMenu* list = List(20);
    list->HoseUm = 1;
    list->SelectItem(1);
    list->OnUIUpdata(5);
    EXPECT_EQ(list->currentItemIndex, 5);
    // Touching the bottom row selects entry 5 and scrolls by one, so the touched entry now sits in
    // row 4, and HoseUm follows it there.
    EXPECT_EQ(list->HoseUm, 4) << "more entries follow";
    // 40 frames are about 0.67 s, past the quarter second after which a held key would repeat.
    Frames(40, kDt);
    EXPECT_EQ(list->currentItemIndex, 5) << "no key held: the repeat stops";
    Hold(KeyCode::DownArrow, 1);
    EXPECT_EQ(list->HoseUm, 4) << "keys leave the touched row";

    // The touch direction buttons drive the same moves as the keys.
    list->OnMoveUp();
    Frames(1, kDt);
    // OnMoveUp acts like a key going down and OnUpMove like its release. The key press above had
    // moved the selection to 6, so one step up gives 5; without the release it would go on
    // repeating.
    list->OnUpMove();
    Frames(1, kDt);
    EXPECT_EQ(list->currentItemIndex, 5);

    ScreenDataGridMenu* grid = Grid(87);
    grid->OnUIUpdata(3);
    Frames(1, kDt);
    EXPECT_EQ(grid->currentItemIndex, 3);
    grid->OnUIUpdata(27);  // the last visible row: the grid scrolls a row, the touched entry stays
    Frames(3, kDt);
    EXPECT_EQ(grid->currentItemIndex, 27);
    EXPECT_EQ(grid->offsetItemIndex, 5);
    // The touched cell's place after the scroll: entry 27 less the new offset 5.
    EXPECT_EQ(grid->HoseNumID, 22);
}

// A name is cut when it goes over its language's limit: 19 characters for English and simplified
// Chinese, 13 for Korean. A cut name keeps 17 or 12 and gains three dots. The Chinese cases show
// that characters are counted, not UTF-8 bytes, of which each takes three.
TEST_F(JournalTest, LongNamesAreCutByLanguage) {
    struct Case {
        std::string name, language, shown;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQRS", "English", "ABCDEFGHIJKLMNOPQRS"},
        {"ABCDEFGHIJKLMNOPQRST", "English", "ABCDEFGHIJKLMNOPQ..."},
        {"ABCDEFGHIJKLM", "Korean", "ABCDEFGHIJKLM"},
        {"ABCDEFGHIJKLMN", "Korean", "ABCDEFGHIJKL..."},
        {"一二三四五六七八九十一二三四五六七八九", "Chinese (Simplified)", "一二三四五六七八九十一二三四五六七八九"},
        {"一二三四五六七八九十一二三四五六七八九十", "Chinese (Simplified)", "一二三四五六七八九十一二三四五六七..."},
    };
    for (const Case& c : cases) EXPECT_EQ(JournalMenu::ShortName(c.name, c.language), c.shown) << c.name;
}

// With no data each way of moving must be harmless: keys, pages and touches. The selection stays
// at -1 and the knob at 0.
TEST_F(JournalTest, EmptyMenusShowNothingAndIgnoreKeys) {
    ScreenDataListMenu* list = List(0);
    ScreenDataGridMenu* grid = Grid(0);
    Hold(KeyCode::DownArrow, 3);
    list->Fanye(true);
    grid->Fanye(true);
    list->OnUIUpdata(3);
    grid->OnUIUpdata(3);
    for (auto& r : list->menuItems) EXPECT_FALSE(r->gameObject()->activeSelf());
    for (auto& c : grid->menuItems) EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_EQ(list->currentItemIndex, -1);
    EXPECT_EQ(list->scrollBarKnob->transform().localPosition.y, 0);
    // The message must come once for each menu, however many calls found it empty.
    int told = 0;
    for (auto& l : logs) told += l.line.find("no entries") != std::string::npos;
    EXPECT_EQ(told, 2) << "one line for each menu";
}

TEST_F(JournalTest, ASelectedEntryIsReadAndReportedOnce) {
    ScreenDataListMenu* list = List(10);
    // The handler is added after List() has already selected entry 0, so that selection is not in
    // the record.
    std::vector<int> reported;
    list->ItemSelected.Add(Delegate<ScreenDataListMenuItem*>(std::function<void(ScreenDataListMenuItem*)>(
        [&](ScreenDataListMenuItem* row) { reported.push_back(row->itemData()->oderID); })));
    EXPECT_TRUE(list->data[0]->isRead);
    EXPECT_FALSE(list->data[1]->isRead);
    // Despite its name, iconRead is active while the entry is unread.
    EXPECT_TRUE(list->menuItems[1]->iconRead->activeSelf()) << "unread mark";
    list->SelectItem(1);
    // Selecting the same entry again, or redrawing the rows, must not report it a second time.
    list->SelectItem(1);
    list->UpdateVisual();
    EXPECT_EQ(reported, std::vector<int>{1});
    EXPECT_TRUE(list->data[1]->isRead);
    EXPECT_FALSE(list->menuItems[1]->iconRead->activeSelf());
    list->SelectItem(2);
    EXPECT_FALSE(list->menuItems[1]->iconRead->activeSelf()) << "stays cleared";
    // The number shown counts from 1, so the row of entry 3 reads 4.
    EXPECT_EQ(list->menuItems[3]->txm->text, "4") << "order number";
}

// A journal with the four entry panels and the statistics over the real records, as the
// template builds it.
class JournalPanelsTest : public JournalTest {
protected:
    // The save slot is chosen before the template is instantiated, so the panels find records to
    // show. One frame then lets the journal start.
    void SetUp() override {
        JournalTest::SetUp();
        data = QAVDataManager::Instance();
        data->InitNewSaveData(0);
        data->SelectSaveData(0);
        GameObject* go = Instantiate(Template::Load("templates/GUI/ScreenData.json"));
        journal = go->GetComponent<ScreenData>();
        Frames(1, kDt);
    }
    // Null when the panel at that index has another type. The order is achievements, mementos,
    // memos, obstacles, statistics.
    template <class P>
    P* Panel(int i) {
        return dynamic_cast<P*>(journal->panels[i].get());
    }
    QAVDataManager* data = nullptr;
    ScreenData* journal = nullptr;
};

TEST_F(JournalPanelsTest, DetailsShowLockedAchievementsDimmedAndHideOtherLockedEntries) {
    // Unlocked before Show, as the panels take the state when they are opened. Achievement 0 stays
    // locked to show the dimmed case; memento 0 is open and memento 1 locked.
    data->achievements[1]->isUnlocked = true;
    data->mementos[0]->isUnlocked = true;
    journal->Show();
    auto* achievements = Panel<ScreenDataPanelAchievements>(0);
    ASSERT_TRUE(achievements);
    EXPECT_EQ(achievements->achievement, data->achievements[0]) << "the first entry, locked";
    EXPECT_EQ(achievements->itemTitle->text, data->achievements[0]->name());
    // A locked achievement still shows its name and picture, the picture at 0.3 opacity. The other
    // kinds of entry hide theirs behind question marks.
    EXPECT_FLOAT_EQ(achievements->itemIcon->color.a, 0.3f);
    EXPECT_EQ(achievements->itemIcon->sprite.name(), data->achievements[0]->image);
    achievements->listMenu->SelectItem(1);
    EXPECT_FLOAT_EQ(achievements->itemIcon->color.a, 1.f);

    journal->ChangePanel(1);
    auto* mementos = Panel<ScreenDataPanelMemento>(1);
    EXPECT_EQ(mementos->itemTitle->text, data->mementos[0]->name());
    EXPECT_EQ(mementos->itemIcon->sprite.name(), data->mementos[0]->image);
    EXPECT_TRUE(mementos->listMenu->menuItems[0]->iconRead->activeSelf() == false);
    mementos->listMenu->SelectItem(1);
    EXPECT_EQ(mementos->itemTitle->text, "????");
    EXPECT_EQ(mementos->itemDescription->text, "???? ???? ????");
    // The row in the list has six question marks, the detail title four.
    EXPECT_EQ(mementos->listMenu->menuItems[1]->text->text, "??????");

    journal->ChangePanel(2);
    EXPECT_EQ(Panel<ScreenDataPanelMemo>(2)->itemTitle->text, "????");

    // Entry 0, selected first, is locked and stays hidden, while cell 7 carries the unread mark
    // until it is selected.
    data->obstacles[7]->isUnlocked = true;
    journal->ChangePanel(3);
    auto* obstacles = Panel<ScreenDataPanelObstacles>(3);
    EXPECT_EQ(obstacles->itemTitle->text, "????");
    EXPECT_TRUE(obstacles->gridMenu->menuItems[7]->iconRead->activeSelf());
    obstacles->gridMenu->SelectItem(7);
    EXPECT_EQ(obstacles->itemTitle->text, data->obstacles[7]->name());
    EXPECT_EQ(obstacles->itemDescription->text, StringUtil::WrapText(data->obstacles[7]->description(), 30));
    // Leaving the tab and coming back must keep both the selected cell and the record in the
    // detail panel; they could drift apart if just one were kept.
    journal->ChangePanel(0);
    journal->ChangePanel(3);
    EXPECT_EQ(obstacles->gridMenu->currentItemIndex, 7) << "the grid keeps its place";
    EXPECT_EQ(obstacles->obstacle, data->obstacles[7]);
}

TEST_F(JournalPanelsTest, PageArrowsAndTabTargetsDriveThePanels) {
    journal->Show();
    auto* achievements = Panel<ScreenDataPanelAchievements>(0);
    Transform* bar = achievements->transform().Find("ListMenu/scroll_bar");
    ASSERT_TRUE(bar);
    std::vector<UI_AchieveMouse*> arrows;
    // The arrows are collected in child order, so their order in the template decides that index 0
    // is the upper and 1 the lower.
    for (int i = 0; i < bar->childCount(); ++i)
        if (auto* click = bar->GetChild(i)->gameObject()->GetComponent<UI_AchieveMouse>()) arrows.push_back(click);
    ASSERT_EQ(arrows.size(), 2u);
    arrows[1]->OnMouseDown();  // the lower arrow pages forward
    // Paging through the arrow follows the same rule as Fanye: offset 6, selection on the second
    // row.
    EXPECT_EQ(achievements->listMenu->offsetItemIndex, 6);
    EXPECT_EQ(achievements->listMenu->currentItemIndex, 7);
    arrows[0]->OnMouseDown();
    EXPECT_EQ(achievements->listMenu->offsetItemIndex, 0);

    Transform* tabs = journal->transform().Find("content/scaler/tabs/tabAll");
    ASSERT_TRUE(tabs);
    // A tab's place among its siblings is the index of the panel it opens. The handler is called
    // directly, with no pointer involved.
    tabs->GetChild(3)->gameObject()->GetComponent<UI_AchieveMouse>()->OnMouseDown();
    EXPECT_EQ(journal->currentPanelIndex, 3);
    EXPECT_TRUE(Panel<ScreenDataPanelObstacles>(3)->isShown());

    // On the world map Escape closes the journal.
    journal->hideOnButtonCancel = true;
    // The flag is set by hand because no world map is loaded here.
    Input::TapKey(KeyCode::Escape);
    Frames(2, kDt);
    EXPECT_FALSE(journal->isShown());
}

TEST_F(JournalPanelsTest, ReadMarksGoIntoTheSaveWhenTheJournalCloses) {
    data->mementos[0]->isUnlocked = true;
    data->mementos[1]->isUnlocked = true;
    // Writes both mementos as unread first, so a read mark found later must come from closing the
    // journal.
    data->SaveData();
    journal->Show();
    // Opening the panel selects its first memento, which marks that one and no other.
    journal->ChangePanel(1);
    EXPECT_TRUE(data->mementos[0]->isRead);
    EXPECT_FALSE(data->mementos[1]->isRead);
    // Hiding writes the save. The reload after it replaces the slots in memory with those from the
    // file, so the slot is looked up afterwards.
    journal->Hide();
    ASSERT_TRUE(data->LoadDataFromFile());
    const ::SaveData& slot = data->saves[0];
    // Looks up by id, so the order in the save doesn't matter. An id that isn't in the slot counts
    // as unread.
    auto stored = [&](const std::string& id) {
        for (auto& m : slot.mementos)
            if (m.id == id) return m.isRead;
        return false;
    };
    EXPECT_TRUE(stored(data->mementos[0]->id));
    EXPECT_FALSE(stored(data->mementos[1]->id));
}

TEST_F(JournalPanelsTest, StatisticsFormatsAndTalentSlots) {
    struct Case {
        float completion;
        const char* shown;
    } cases[] = {{0, ".0%"}, {0.005f, ".5%"}, {0.125f, "12.5%"}, {1, "100.0%"}};
    for (const Case& c : cases) EXPECT_EQ(ScreenDataPanelStats::CompletionText(c.completion), c.shown);

    data->SetNumTotalDeaths(42);
    data->SetTimePlayed(75);
    data->mementos[2]->isUnlocked = true;
    journal->Show();
    journal->ChangePanel(4);
    auto* stats = Panel<ScreenDataPanelStats>(4);
    ASSERT_TRUE(stats);
    Frames(1, kDt);
    EXPECT_EQ(stats->textDeaths->text, "42");
    EXPECT_EQ(stats->textMementos->text, "1/" + std::to_string(data->mementos.size()));
    EXPECT_EQ(stats->textTime->text, "01:15");
    // The time is refreshed by a frame alone, without opening the panel again; 76 s reads 01:16.
    data->SetTimePlayed(76);
    Frames(1, kDt);
    EXPECT_EQ(stats->textTime->text, "01:16") << "every frame";
    ASSERT_FALSE(stats->talents.empty());
    auto slotText = [&](int i) { return stats->talents[i]->transform().Find("text")->gameObject()->GetComponent<TextMesh>()->text; };
    for (int i = 0; i < int(stats->talents.size()); ++i) EXPECT_EQ(slotText(i), "") << "nothing earned";
    // Talent slots are filled when the panel is opened, so ChangePanel is called again, for the
    // panel already showing.
    data->talents[0]->isUnlocked = true;
    journal->ChangePanel(4);
    EXPECT_EQ(slotText(0), data->talents[0]->name());
    // Guards the comparison above, which an empty talent name would pass with an empty slot.
    EXPECT_NE(slotText(0), "");
}

}  // namespace

TEST_F(JournalTest, TheEditionsDirectionButtonsReachBothMenusThroughTheBus) {
    using namespace DemoObserver;
    ScreenDataListMenu* list = List(20);
    ScreenDataGridMenu* grid = Grid(87);
    Frames(1, kDt);
    EventDispatcher* bus = EventDispatcher::Instance();
    // Two handlers for each event, one from each menu. None is in the list because it stands for
    // the release of a direction button.
    for (EventID id : {EventID::OnSelectDown, EventID::OnSelectUp, EventID::OnSelectLeft, EventID::OnSelectRight, EventID::None})
        ASSERT_TRUE(bus->Chain(id) && bus->Chain(id)->size() == 2u) << int(id);

    list->SelectItem(1);
    grid->SelectItem(0);
    // One event reaches both menus: the list goes from 1 to 2 and the grid moves down as well. The
    // 40 frames after the release would let an unstopped repeat show.
    bus->PostEvent(EventID::OnSelectDown);
    Frames(1, kDt);
    bus->PostEvent(EventID::None);
    Frames(40, kDt);
    EXPECT_EQ(list->currentItemIndex, 2) << "one step down, and the release stops the repeat";
    EXPECT_GT(grid->currentItemIndex, 0);

    Destroy(list->gameObject());
    Destroy(grid->gameObject());
    Frames(1, kDt);
    // Destroyed menus must take their handlers off the bus, which outlives them and would
    // otherwise call into dead objects. A missing chain is as good as an empty one.
    EXPECT_TRUE(!bus->Chain(EventID::OnSelectDown) || bus->Chain(EventID::OnSelectDown)->empty());
}

// Each tab's label, the selected one's too, lies inside its tab in every language.
TEST_F(JournalPanelsTest, TabLabelsFitTheirTabs) {
    // Kept so that the language in use before the test can be set again at the end.
    const std::string saved = Localization::CurrentLanguage();
    for (const char* language : {"English", "Chinese (Simplified)"}) {
        SCOPED_TRACE(language);
        Localization::SetCurrentLanguage(language);
        journal->Show();
        Transform* tabs = journal->transform().Find("content/scaler/tabs");
        ASSERT_TRUE(tabs);
        // The highlighted tab is an object of its own beside the ordinary ones and is measured
        // with them.
        std::vector<Transform*> shown{tabs->Find("TabSelected")};
        Transform* all = tabs->Find("tabAll");
        ASSERT_TRUE(all && shown[0]);
        for (int i = 0; i < all->childCount(); ++i) shown.push_back(all->GetChild(i));
        for (int panel = 0; panel < all->childCount(); ++panel) {
            journal->ChangePanel(panel);
            // The frame lets the labels take their new text before they are measured.
            Frames(1, kDt);
            for (Transform* tab : shown) {
                auto* label = tab->Find("Label")->gameObject()->GetComponent<TextMesh>();
                auto* picture = tab->Find("Picture")->gameObject()->GetComponent<SpriteRenderer>();
                ASSERT_TRUE(label && picture);
                // An empty label would fit any tab, so it must fail here before the widths are
                // compared.
                ASSERT_FALSE(label->text.empty()) << tab->gameObject()->name;
                const Bounds text = label->bounds(), box = picture->bounds();
                EXPECT_GE(text.min().x, box.min().x) << label->text;
                EXPECT_LE(text.max().x, box.max().x) << label->text;
            }
        }
        // The journal is closed so that the next language opens it anew.
        journal->Hide();
    }
    Localization::SetCurrentLanguage(saved);
}
