/*
 * Runs the journal: InstanUP adds page arrows and tab click areas once at the start, Show opens
 * the first panel, and Hide writes newly read entries back to the save slot. Read marks live in
 * two places, the data manager's records and the slot's stored entries, and closing the screen
 * copies them from the first to the second. The file is written only if a mark changed.
 */
#include "screens/ScreenData.hpp"

#include "gameplay/QAVGameManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Template.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/input/Input.hpp"
#include "screens/QAVGUITabsPanel.hpp"
#include "screens/ScreenDataListMenu.hpp"
#include "screens/UISound.hpp"
#include "state/QAVDataManager.hpp"
#include "state/SaveData.hpp"
#include "platform/physics/BoxCollider2D.hpp"

REGISTER_COMPONENT(ScreenData);
REGISTER_COMPONENT(ScreenDataAchievements);

void ScreenData::DeclareMessages(MessageBinder<ScreenData>& m) {
    m("OnClickClose", &ScreenData::OnClickClose)("OnClickClosenew", &ScreenData::OnClickClosenew);
}

void ScreenData::Start() { InstanUP(); }

void ScreenData::InstanUP() {
    Template arrow = Resources::Load(kPageArrow);
    for (auto& panelRef : panels) {
        QAVGUITabsPanel* panel = panelRef.get();
        // A missing panel, or below one without a scroll bar, ends the loop, so panels after it
        // get no arrows. The tabs further down are still set up.
        if (!panel) break;
        Transform* bar = panel->transform().Find("GridMenu/scroll_bar");
        if (!bar) bar = panel->transform().Find("ListMenu/scroll_bar");
        if (!bar) break;
        if (!arrow) continue;
        // The table decides what each arrow does: the upper, flipped one is named PageUp and calls
        // FanYeDown, the lower one FanYeUP.
        struct Copy {
            bool flipped;
            Vector3 position;
            void (QAVGUITabsPanel::*page)();
        } copies[] = {{true, Vector3(-4.51f, -1.59f, 0), &QAVGUITabsPanel::FanYeDown},
                      {false, Vector3(-4.51f, -2.6f, 0), &QAVGUITabsPanel::FanYeUP}};
        for (const Copy& c : copies) {
            GameObject* go = Instantiate(arrow, bar);
            if (!go) continue;
            go->name = c.flipped ? "PageUp" : "PageDown";  // each its own path
            go->transform().localPosition = c.position;
            if (auto* r = go->GetComponentInChildren<SpriteRenderer>(true)) r->flipY = c.flipped;
            Ref<QAVGUITabsPanel> target(panel);
            // Copied out of the table because the callback outlives this loop. The panel is held
            // as a Ref and tested at the click for the same reason.
            auto page = c.page;
            auto* box = go->GetComponent<BoxCollider2D>();
            // Without a collider on the arrow, the click area is a centred square of 0.8.
            JournalMenu::AddClickTarget(go, box ? box->size : Vector2(0.8f, 0.8f), box ? box->offset : Vector2(),
                                        [target, page] {
                                            if (target) (target.get()->*page)();
                                        });
        }
    }
    if (Transform* tabAll = transform().Find("content/scaler/tabs/tabAll")) {
        for (int j = 0; j < tabAll->childCount(); ++j) {
            // The child's index is the number handed to TabUi, so the third tab calls TabUi(2);
            // the order of the children matters.
            Ref<ScreenData> self(this);
            JournalMenu::AddClickTarget(tabAll->GetChild(j)->gameObject(), Vector2(2.29f, 0.68f), Vector2(0, 0.34f),
                                        [self, j] {
                                            if (self) self->TabUi(j);
                                        });
        }
    }
    if (Transform* note = transform().Find("ControlNote")) note->gameObject()->SetActive(false);
}

void ScreenData::Show() {
    QAVGUITabs::Show();
    ChangePanel(0);
}

namespace {
// Copies the read marks of the records into the slot's stored entries; true when one changed.
template <class Datum, class Record>
bool TakeReadMarks(std::vector<Datum>& stored, const std::vector<std::shared_ptr<Record>>& records) {
    bool changed = false;
    for (Datum& d : stored) {
        // Marks only go from unread to read, so an entry already read in the slot is never reset
        // by a record.
        if (d.isRead) continue;
        for (const auto& r : records)
            if (r && r->id == d.id && r->isRead) {
                d.isRead = true;
                changed = true;
                break;
            }
    }
    return changed;
}
}  // namespace

// Entries read while the journal was open stay read: the marks go into the slot and the file
// as it closes, and nothing else of the level in play is stored.
void ScreenData::Hide() {
    // Asked before the base class hides the screen. Hiding one that is already closed therefore
    // saves nothing.
    const bool wasShown = isShown();
    QAVGUITabs::Hide();
    if (wasShown) SaveReadMarks();
}

void ScreenData::SaveReadMarks() {
    QAVDataManager* data = QAVDataManager::Instance();
    // With no valid slot selected, such as an id of -1, there is nowhere to store the marks.
    if (!data || data->currentSaveDataId < 0 || data->currentSaveDataId >= int(data->saves.size())) return;
    ::SaveData& slot = data->saves[data->currentSaveDataId];
    bool changed = TakeReadMarks(slot.achievements, data->achievements);
    // The call stands to the left of the || on purpose: with `changed` first, an earlier change
    // would short-circuit it and the marks of this list would not be copied.
    changed = TakeReadMarks(slot.memos, data->memos) || changed;
    changed = TakeReadMarks(slot.mementos, data->mementos) || changed;
    changed = TakeReadMarks(slot.obstacles, data->obstacles) || changed;
    if (changed) data->SaveDataToFile();
}

void ScreenData::OnClickClose() {
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->UnPause();
    if (hideOnButtonCancel) Hide();  // the map's journal is not a pause
    PlayUISound("sfx_ui_journal_close");
}

void ScreenData::Update() {
    // Taken before the base update, so a screen that opens during that step is not closed by the
    // same key press.
    const bool shown = isShown();
    QAVGUITabs::Update();
    // The tab step above has taken this frame's Escape for the screen; the map's journal closes on it.
    if (shown && isShown() && hideOnButtonCancel && Input::GetKeyDown(KeyCode::Escape)) Hide();
}

void ScreenData::Fields(Archive& a) {
    QAVGUITabs::Fields(a);
    a("hideOnButtonCancel", hideOnButtonCancel);
}
