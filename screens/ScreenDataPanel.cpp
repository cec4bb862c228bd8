/*
 * Fills the journal's panels from the records held by QAVDataManager and shows the details of the
 * selected one. In the list panels, Show hands the records to the list menu, and the menu's
 * ItemSelected event comes back to store the selection, trace it and redraw the detail area. The
 * obstacles panel does the same through a grid menu. The detail area is drawn by ShowDetails,
 * which takes an entry, or null for the hidden texts. The statistics panel has no selection: it
 * writes its texts at Show and refreshes the play time in Update.
 */
#include "screens/ScreenDataPanel.hpp"

#include <algorithm>
#include <cctype>

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/core/Transform.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/i18n/NumberFormat.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/ScreenDataGridMenu.hpp"
#include "screens/ScreenDataListMenu.hpp"
#include "state/DateTimeUtils.hpp"
#include "state/QAVDataManager.hpp"
#include "state/StringUtil.hpp"

REGISTER_COMPONENT(ScreenDataPanel);
REGISTER_COMPONENT(ScreenDataPanelAchievements);
REGISTER_COMPONENT(ScreenDataPanelMemento);
REGISTER_COMPONENT(ScreenDataPanelMemo);
REGISTER_COMPONENT(ScreenDataPanelObstacles);
REGISTER_COMPONENT(ScreenDataPanelStats);

namespace JournalPanel {
// The language name is lowercased so that the search for "chinese" ignores case. A width of 30
// wraps Chinese text at 15 characters and other text at 30. Half of a width of 1 rounds down to 0,
// so the floor of 1 keeps a zero width from the Chinese wrapper.
std::string Wrap(const std::string& text, int charsPerLine) {
    std::string language = Localization::CurrentLanguage();
    std::transform(language.begin(), language.end(), language.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // A Chinese character is two letters wide.
    if (language.find("chinese") != std::string::npos) return StringUtil::WrapTextChinese(text, std::max(1, charsPerLine / 2));
    return StringUtil::WrapText(text, charsPerLine);
}

void TraceSelection(const QAVGUITabsPanel& panel, const ItemData* entry) {
    // A cleared selection arrives as null and leaves no event.
    if (!entry) return;
    Trace::Event("journal").Str("tab", panel.name).Int("entry", entry->oderID).Str("id", entry->id).Bool("read", entry->isRead);
}
}  // namespace JournalPanel

namespace {
// Builds a new vector of base-class pointers, because a vector of derived pointers does not
// convert to one by itself. The records stay shared with the save data.
template <class Record>
std::vector<std::shared_ptr<ItemData>> Entries(const std::vector<std::shared_ptr<Record>>& records) {
    return {records.begin(), records.end()};
}

QAVDataManager* Data() { return QAVDataManager::Instance(); }

// The detail area: a shown entry or the hidden texts.
void ShowDetails(SpriteRenderer* icon, TextMesh* title, TextMesh* description, const ItemData* entry,
                 const std::string& image, const Sprite& defaultIcon, int charsPerLine, float iconAlpha = 1) {
    if (entry) {
        // The memo panel passes no icon, so each target is checked on its own.
        if (icon) {
            icon->SetSprite(image);
            icon->color = Color(1, 1, 1, iconAlpha);
        }
        if (title) title->SetText(entry->name());
        if (description) description->SetText(JournalPanel::Wrap(entry->description(), charsPerLine));
        return;
    }
    if (icon) {
        icon->sprite = defaultIcon;
        // Undoes the lowered alpha that a locked achievement may have left on the icon.
        icon->color = Color::white();
    }
    if (title) title->SetText(JournalPanel::kHiddenTitle);
    if (description) description->SetText(JournalPanel::kHiddenDescription);
}

// Gives null for a null entry or one of another kind, which the selection handlers store as no
// selection.
template <class Record>
std::shared_ptr<Record> EntryOf(const std::shared_ptr<ItemData>& d) {
    return std::dynamic_pointer_cast<Record>(d);
}
}  // namespace

// --- the list panels ---

template <class Record>
void ScreenDataListPanel<Record>::OnEnable() {
    // Paired with the Remove in OnDisable, which has to name the same object and method.
    if (listMenu) listMenu->ItemSelected.Add(Delegate<ScreenDataListMenuItem*>(this, &ScreenDataListPanel::ListMenu_ItemSelected));
}
template <class Record>
void ScreenDataListPanel<Record>::OnDisable() {
    if (listMenu) listMenu->ItemSelected.Remove(Delegate<ScreenDataListMenuItem*>(this, &ScreenDataListPanel::ListMenu_ItemSelected));
}

// Refilled from the save at every show; the list selects its first entry.
template <class Record>
void ScreenDataListPanel<Record>::Show() {
    ScreenDataPanel::Show();
    ScreenDataListMenu* list = listMenu.get();
    if (!list) {
        // Without a list there is nothing to fill or select, but the detail area is still drawn.
        UpdateVisual();
        return;
    }
    list->HoseUm = 0;
    // Set before the data goes in. Panels that hide their locked entries leave the menu's own mask
    // type alone.
    if (ShowsLocked()) list->maskType = ScreenDataListMenu::MaskType::Opacity;
    list->SetData(Entries(Records()));
    list->isEnabled = true;
    // The selection is not cleared between showings, so this draws the one kept from last time, or
    // the hidden texts when there is none. Selecting the first entry afterwards replaces it.
    UpdateVisual();
    list->SelectItem(0);
}
template <class Record>
void ScreenDataListPanel<Record>::Hide() {
    ScreenDataPanel::Hide();
    // Only the menu is switched off here; the stored selection stays.
    if (listMenu) listMenu->isEnabled = false;
}
template <class Record>
void ScreenDataListPanel<Record>::FanYeUP() {
    if (listMenu) listMenu->Fanye(true);
}
template <class Record>
void ScreenDataListPanel<Record>::FanYeDown() {
    if (listMenu) listMenu->Fanye(false);
}
template <class Record>
void ScreenDataListPanel<Record>::ListMenu_ItemSelected(ScreenDataListMenuItem* item) {
    // Selected() returns a reference to the derived panel's own field, so this assignment writes
    // achievement, memento or memo. It must come before UpdateVisual, which reads that field. A
    // null item clears the selection.
    Selected() = item ? EntryOf<Record>(item->itemData()) : nullptr;
    JournalPanel::TraceSelection(*this, Selected().get());
    UpdateVisual();
}
template <class Record>
void ScreenDataListPanel<Record>::Fields(Archive& a) {
    ScreenDataPanel::Fields(a);
    a("listMenu", listMenu)("itemTitle", itemTitle)("itemDescription", itemDescription)(
        "textDescriptionCharsPerLine", textDescriptionCharsPerLine);
}

// The template's methods are defined in this source file, so each record type needs its
// instantiation here. A panel for a new record type would not link without one.
template class ScreenDataListPanel<AchievementData>;
template class ScreenDataListPanel<MementoData>;
template class ScreenDataListPanel<MemoData>;

// Achievements show their details while locked, the picture dimmed.
void ScreenDataPanelAchievements::Awake() {
    // Keeps the authored picture before any entry replaces it; ShowDetails puts it back when no
    // entry is shown.
    if (itemIcon) spriteItemIconDefault = itemIcon->sprite;
    Super::Awake();
}
const std::vector<std::shared_ptr<AchievementData>>& ScreenDataPanelAchievements::Records() const { return Data()->achievements; }
void ScreenDataPanelAchievements::UpdateVisual() {
    // The entry is passed on whether it is unlocked or not, unlike in the other panels. The lock
    // only lowers the icon's alpha from 1 to kDimmed.
    const AchievementData* a = achievement.get();
    ShowDetails(itemIcon.get(), itemTitle.get(), itemDescription.get(), a, a ? a->image : "", spriteItemIconDefault,
                textDescriptionCharsPerLine, a && !a->isUnlocked ? JournalMenu::kDimmed : 1.f);
}
void ScreenDataPanelAchievements::Fields(Archive& a) {
    Super::Fields(a);
    a("itemIcon", itemIcon);
}

void ScreenDataPanelMemento::Awake() {
    if (itemIcon) spriteItemIconDefault = itemIcon->sprite;
    Super::Awake();
}
const std::vector<std::shared_ptr<MementoData>>& ScreenDataPanelMemento::Records() const { return Data()->mementos; }
void ScreenDataPanelMemento::UpdateVisual() {
    // A locked memento is passed as null, so it gets the same hidden texts and default icon as no
    // selection at all.
    const MementoData* m = memento && memento->isUnlocked ? memento.get() : nullptr;
    ShowDetails(itemIcon.get(), itemTitle.get(), itemDescription.get(), m, m ? m->image : "", spriteItemIconDefault,
                textDescriptionCharsPerLine);
}
void ScreenDataPanelMemento::Fields(Archive& a) {
    Super::Fields(a);
    a("itemIcon", itemIcon);
}

const std::vector<std::shared_ptr<MemoData>>& ScreenDataPanelMemo::Records() const { return Data()->memos; }
void ScreenDataPanelMemo::UpdateVisual() {
    const MemoData* m = memo && memo->isUnlocked ? memo.get() : nullptr;
    // Memos have no picture: the null icon makes ShowDetails skip both the image and the default
    // sprite.
    ShowDetails(nullptr, itemTitle.get(), itemDescription.get(), m, "", Sprite(), textDescriptionCharsPerLine);
}

// --- obstacles ---

void ScreenDataPanelObstacles::Awake() {
    if (itemIcon) spriteItemIconDefault = itemIcon->sprite;
    ScreenDataPanel::Awake();
}
void ScreenDataPanelObstacles::OnEnable() {
    if (gridMenu) gridMenu->ItemSelected.Add(Delegate<ScreenDataGridMenuItem*>(this, &ScreenDataPanelObstacles::GridMenu_ItemSelected));
}
void ScreenDataPanelObstacles::OnDisable() {
    if (gridMenu) gridMenu->ItemSelected.Remove(Delegate<ScreenDataGridMenuItem*>(this, &ScreenDataPanelObstacles::GridMenu_ItemSelected));
}
void ScreenDataPanelObstacles::Show() {
    ScreenDataPanel::Show();
    if (gridMenu) {
        gridMenu->ResShow();
        gridMenu->SetData(Entries(Data()->obstacles));
        gridMenu->isEnabled = true;
    }
    // No entry is selected from here. The detail area shows the obstacle kept from an earlier
    // selection, or the hidden texts, until the grid reports a new one.
    UpdateVisual();
}
void ScreenDataPanelObstacles::Hide() { ScreenDataPanel::Hide(); }
void ScreenDataPanelObstacles::FanYeUP() {
    if (gridMenu) gridMenu->Fanye(true);
}
void ScreenDataPanelObstacles::FanYeDown() {
    if (gridMenu) gridMenu->Fanye(false);
}
void ScreenDataPanelObstacles::GridMenu_ItemSelected(ScreenDataGridMenuItem* item) {
    obstacle = item ? EntryOf<ObstacleData>(item->itemData()) : nullptr;
    JournalPanel::TraceSelection(*this, obstacle.get());
    UpdateVisual();
}
void ScreenDataPanelObstacles::UpdateVisual() {
    // Locked obstacles count as no entry, as in the mementos panel.
    const ObstacleData* o = obstacle && obstacle->isUnlocked ? obstacle.get() : nullptr;
    ShowDetails(itemIcon.get(), itemTitle.get(), itemDescription.get(), o, o ? o->image : "", spriteItemIconDefault,
                textDescriptionCharsPerLine);
}
void ScreenDataPanelObstacles::Fields(Archive& a) {
    ScreenDataPanel::Fields(a);
    a("gridMenu", gridMenu)("itemIcon", itemIcon)("itemTitle", itemTitle)("itemDescription", itemDescription)(
        "textDescriptionCharsPerLine", textDescriptionCharsPerLine);
}

// --- statistics ---

std::string ScreenDataPanelStats::CompletionText(float levelCompletion) {
    // Takes a fraction, not a percentage: 0.125 becomes 12.5 and reads "12.5%". The format keeps
    // at least one decimal and at most two.
    return NumberFormat::Format(levelCompletion * 100.f, "#.0#") + "%";
}

void ScreenDataPanelStats::Show() {
    ScreenDataPanel::Show();
    QAVDataManager* data = Data();
    if (textDeaths) textDeaths->SetText(std::to_string(data->numTotalDeaths()));
    // Reads as unlocked out of total, such as "3/12".
    if (textMementos) textMementos->SetText(std::to_string(data->numMementosUnlocked()) + "/" + std::to_string(data->mementos.size()));
    if (textStory) textStory->SetText(CompletionText(data->levelCompletion()));
    // The loop runs over the slots, not the talents, so that spare slots are emptied. With 5 slots
    // and 3 talents n is 3, and slots 3 and 4 get no sprite and an empty text.
    const int n = std::min(int(talents.size()), int(data->talents.size()));
    for (int i = 0; i < int(talents.size()); ++i) {
        GameObject* slot = talents[i].get();
        if (!slot) continue;
        SpriteRenderer* icon = nullptr;
        TextMesh* text = nullptr;
        // The slot's parts are found by child name. A missing child leaves its pointer null, and
        // that part is skipped below.
        if (Transform* t = slot->transform().Find("icon")) icon = t->gameObject()->GetComponent<SpriteRenderer>();
        if (Transform* t = slot->transform().Find("text")) text = t->gameObject()->GetComponent<TextMesh>();
        // The i < n test keeps the index inside the save's talents when there are more slots than
        // talents.
        const TalentData* talent = i < n ? data->talents[i].get() : nullptr;
        const bool shown = talent && talent->isUnlocked;
        if (icon) {
            if (shown)
                icon->SetSprite(talent->icon);
            else
                icon->sprite = Sprite();
        }
        if (text) text->SetText(shown ? talent->name() : "");
    }
}

void ScreenDataPanelStats::Update() {
    // The play time is the one figure rewritten after Show, and only while the panel is shown.
    if (!isShown()) return;
    if (textTime) textTime->SetText(DateTimeUtils::TimeSpanToString(Data()->timePlayed(), false, false));
}

void ScreenDataPanelStats::Fields(Archive& a) {
    ScreenDataPanel::Fields(a);
    a("textTime", textTime)("textStory", textStory)("textDeaths", textDeaths)("textMementos", textMementos)(
        "textObstacles", textObstacles)("textAchievements", textAchievements)("talents", talents);
}
