/*
 * Holds the journal's helpers for rows and cells, and a list that shows its entries through six
 * reused rows. Keys, touch buttons and clicks lead to MoveUp or MoveDown, which call SelectItem at
 * once; it adjusts offsetItemIndex and repaints. UpdateVisual binds entry r + offsetItemIndex to
 * row r and raises ItemSelected when the selected index has changed. Entries are shared pointers,
 * and the list writes their oderID and isRead. Awake must have gathered the rows before a repaint
 * can show data.
 */
#include "screens/ScreenDataListMenu.hpp"

#include <algorithm>
#include <cctype>

#include "gameplay/SoundUI.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Template.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/MenuArrowBus.hpp"
#include "screens/UISound.hpp"
#include "screens/UI_AchieveMouse.hpp"
#include "state/MathUtil.hpp"
#include "state/StringUtil.hpp"

REGISTER_COMPONENT(ScreenDataListMenuItem);
REGISTER_COMPONENT(ScreenDataListMenu);

namespace JournalMenu {
void PlayStep(SoundUI* soundUI) { PlayUISound(soundUI, SoundUI::Audio::Click1, "sfx_ui_click_1"); }

std::string ShortName(const std::string& name, const std::string& language) {
    std::string lower = language;
    // tolower is undefined for negative values, so the bytes pass through unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const bool korean = lower.find("korean") != std::string::npos;
    // The limit is higher than the kept length, so a name just over the usual cut stays whole: 19
    // units are shown as they are, 20 become 17 plus the dots. Korean cuts 14 units to 12.
    const size_t limit = korean ? 13 : 19, keep = korean ? 12 : 17;
    // Length is measured in UTF-16 units, because UTF-8 bytes would make accented or Asian names
    // count as longer and could split a character.
    std::u16string wide = StringUtil::ToUtf16(name);
    if (wide.size() <= limit) return name;
    return StringUtil::ToUtf8(wide.substr(0, keep)) + "...";
}

// Reuses components the object already has. The list gives row 0 its target before cloning it, so
// a copy may arrive with both, and Init then hands it the action for its own row.
void AddClickTarget(GameObject* go, Vector2 size, Vector2 offset, std::function<void()> action) {
    auto* box = go->GetComponent<BoxCollider2D>();
    if (!box) box = go->AddComponent<BoxCollider2D>();
    box->size = size;
    box->offset = offset;
    box->isTrigger = true;
    auto* click = go->GetComponent<UI_AchieveMouse>();
    if (!click) click = go->AddComponent<UI_AchieveMouse>();
    click->Init(std::move(action));
}
}  // namespace JournalMenu

// --- a row ---

void ScreenDataListMenuItem::Awake() {
    if (Transform* odre = transform().Find("odre"))
        if (auto* t = odre->gameObject()->GetComponent<TextMesh>()) txm = t;
    // Unlike a grid cell, a row repaints on every Deselect, so this call alone sets the starting
    // look.
    Deselect();
}

void ScreenDataListMenuItem::Select() {
    isSelected_ = true;
    // Marked read before the repaint, so the unread mark goes in the same pass.
    if (itemData_ && !itemData_->isRead) itemData_->isRead = true;
    UpdateVisual();
}

void ScreenDataListMenuItem::Deselect() {
    isSelected_ = false;
    UpdateVisual();
}

// Paints the whole row from the entry, the mask type and the selection. Opacity mode shows a
// locked entry's icon and name at 0.3 alpha; Mask mode swaps in the default icon and question
// marks. The unread mark needs an unlocked entry in both.
void ScreenDataListMenuItem::UpdateVisual() {
    using namespace JournalMenu;
    if (txm && itemData_) txm->SetText(std::to_string(itemData_->oderID + 1));
    Color textColor = kText;
    if (!itemData_) {
        if (icon) icon->sprite = spriteIconDefault;
        if (text) text->SetText("??????");
        if (iconRead) iconRead->SetActive(false);
    } else {
        const std::string name = ShortName(itemData_->name(), Localization::CurrentLanguage());
        const bool unlocked = itemData_->isUnlocked;
        Color iconColor = Color::white();
        if (maskType == MaskType::Opacity) {
            if (icon) icon->SetSprite(itemData_->icon);
            if (text) text->SetText(name);
            if (iconRead) iconRead->SetActive(unlocked && !itemData_->isRead);
            if (!unlocked) {
                iconColor.a = kDimmed;
                textColor.a = kDimmed;
            }
        } else {
            if (icon) {
                if (unlocked)
                    icon->SetSprite(itemData_->icon);
                else
                    icon->sprite = spriteIconDefault;
            }
            if (text) text->SetText(unlocked ? name : "??????");
            if (iconRead) iconRead->SetActive(unlocked && !itemData_->isRead);
        }
        // Written in both modes, because a reused row may still have the dimmed colour of the
        // entry it showed before.
        if (icon) icon->color = iconColor;
    }
    if (background) background->color = isSelected_ ? kBackgroundSelected : kBackground;
    if (txm) txm->color = isSelected_ ? kTextSelected : kOrderText;
    if (text) {
        // The selection colour replaces the dimmed one, so a locked name is fully opaque while
        // selected; its icon stays dimmed.
        text->color = isSelected_ ? kTextSelected : textColor;
    }
}

void ScreenDataListMenuItem::Fields(Archive& a) {
    a("txm", txm)("text", text)("icon", icon)("background", background)("iconRead", iconRead)("maskType", maskType)(
        "spriteIconDefault", spriteIconDefault);
}

// --- the list ---

void ScreenDataListMenu::DeclareMessages(MessageBinder<ScreenDataListMenu>& m) {
    m("OnMoveLeft", &ScreenDataListMenu::OnMoveLeft)("OnMoveRight", &ScreenDataListMenu::OnMoveRight)(
        "OnMoveUp", &ScreenDataListMenu::OnMoveUp)("OnMoveDown", &ScreenDataListMenu::OnMoveDown)(
        "OnUpMove", &ScreenDataListMenu::OnUpMove)("OnUIUpdata", &ScreenDataListMenu::OnUIUpdata);
}

void ScreenDataListMenu::Awake() {
    menuItems.clear();
    if (!menuItem) {
        Debug::LogWarning(Describe() + ": the list has no template row");
        return;
    }
    Transform& tpl = menuItem->transform();
    Transform* parent = tpl.parent();
    // The template serves as row 0 and the other five are copies placed below it, row 3 at 2.25
    // under the template.
    for (int r = 0; r < kRows; ++r) {
        ScreenDataListMenuItem* row = menuItem.get();
        if (r > 0) {
            GameObject* copy = Instantiate(menuItem->gameObject(), parent);
            copy->name = menuItem->gameObject()->name + " " + std::to_string(r);
            copy->transform().localScale = tpl.localScale;
            copy->transform().localPosition = Vector3(tpl.localPosition.x, tpl.localPosition.y - kRowStep * r, tpl.localPosition.z);
            row = copy->GetComponent<ScreenDataListMenuItem>();
        }
        if (!row) continue;
        menuItems.push_back(row);
        // Each handler keeps its own r, the row on screen, not the entry index; OnUIUpdata works
        // out the entry.
        JournalMenu::AddClickTarget(row->gameObject(), Vector2(3.508066f, 0.6813858f), Vector2(1.760548f, -0.3472079f),
                                    [this, r, self = Ref<ScreenDataListMenu>(this)] {
                                        if (self) OnUIUpdata(r);
                                    });
    }
}

// Selecting the first entry also paints the rows, and hides them if no data has been set yet.
void ScreenDataListMenu::Start() {
    SelectItem(0);
    MenuArrowBus::Listen(this, true);
}

void ScreenDataListMenu::OnDestroy() { MenuArrowBus::Listen(this, false); }

// Gives its message once per component, since toldEmpty_ is not reset.
bool ScreenDataListMenu::HasData() {
    if (!data.empty()) return true;
    if (!toldEmpty_) {
        toldEmpty_ = true;
        Debug::Log(Describe() + ": the list has no entries");
    }
    return false;
}

// Changes the entries and the scroll offset but not the selection; the floor of 0 keeps the offset
// usable for an empty list.
void ScreenDataListMenu::SetData(std::vector<std::shared_ptr<ItemData>> d) {
    data = std::move(d);
    offsetItemIndex = std::max(0, MathUtil::ClampIndex(offsetItemIndex, int(data.size())));
    UpdateVisual();
}

// Scrolls so that a neighbour stays visible on each side of the selection, except at the ends.
// With 20 entries and offset 0, index 5 gives offset 1 and lands on row 4, with entry 6 below it.
// Index 19 is held to offset 14, the last full window, and lands on row 5.
void ScreenDataListMenu::SelectItem(int index) {
    const int count = int(data.size());
    currentItemIndex = MathUtil::ClampIndex(index, count);
    if (count > 0) {
        if (currentItemIndex < offsetItemIndex + 1)
            offsetItemIndex = std::max(currentItemIndex - 1, 0);
        else if (currentItemIndex > offsetItemIndex + kRows - 2)
            offsetItemIndex = std::max(0, std::min(currentItemIndex - kRows + 2, count - kRows));
    }
    UpdateVisual();
}

void ScreenDataListMenu::UpdateVisual() {
    const int count = int(data.size());
    for (int r = 0; r < int(menuItems.size()); ++r) {
        ScreenDataListMenuItem* row = menuItems[r].get();
        if (!row) continue;
        const int i = r + offsetItemIndex;
        if (i < 0 || i >= count) {
            row->gameObject()->SetActive(false);
            continue;
        }
        row->gameObject()->SetActive(true);
        // The mask type and the number are set before the entry, because binding repaints the row
        // from both.
        row->maskType = maskType == MaskType::Opacity ? ScreenDataListMenuItem::MaskType::Opacity
                                                      : ScreenDataListMenuItem::MaskType::Mask;
        data[i]->oderID = i;
        row->itemData(data[i]);
        if (i == currentItemIndex) {
            row->Select();
            if (currentItemIndex != prevUpdateItemIndex) {
                // Recorded before the event, so a handler that triggers a repaint does not receive
                // the same index twice.
                prevUpdateItemIndex = currentItemIndex;
                ItemSelected.Invoke(row);
            }
        } else {
            row->Deselect();
        }
    }
    if (scrollBarKnob) {
        // The offset runs from 0 to count - 6: with 20 entries, offset 7 of 14 puts the knob at
        // -2. Lists that fit the window skip the division, which could otherwise be by zero.
        const float y = count > kRows ? float(offsetItemIndex) / float(count - kRows) * -kKnobTravel : 0.f;
        scrollBarKnob->transform().localPosition = Vector3(0, y, 0);
    }
}

// Turns a page of six, stopping at the last full window: 20 entries go through offsets 0, 6, 12
// and 14. The second row is then selected, and HoseUm is set to match.
void ScreenDataListMenu::Fanye(bool ison) {
    if (!HasData()) return;
    const int count = int(data.size());
    if (ison)
        offsetItemIndex = std::max(0, offsetItemIndex + kRows < count - kRows ? offsetItemIndex + kRows : count - kRows);
    else
        offsetItemIndex = std::max(offsetItemIndex - kRows, 0);
    HoseUm = 1;
    currentItemIndex = MathUtil::ClampIndex(offsetItemIndex + 1, count);
    UpdateVisual();
}

void ScreenDataListMenu::MoveUp() { MoveUp(-1); }
void ScreenDataListMenu::MoveDown() { MoveDown(1); }

// The sign of id gives the direction, so moving up takes a negative number. Zero returns before
// the click sound.
void ScreenDataListMenu::MoveUp(int id) {
    if (id == 0) return;
    SelectItem(currentItemIndex + id);
    JournalMenu::PlayStep(soundUI.get());
}

void ScreenDataListMenu::MoveDown(int id) {
    if (id == 0) return;
    SelectItem(currentItemIndex + id);
    JournalMenu::PlayStep(soundUI.get());
}

// Repeats the given step until stopped, first after 0.25 s and then every 0.1 s. The size of
// direction counts too: -2 moves two entries each time. Real time is used while the time scale is
// near zero, when a scaled wait would not end.
Routine ScreenDataListMenu::AutoMoveCo(int direction) {
    for (float wait = JournalMenu::kRepeatDelay;; wait = JournalMenu::kRepeatEvery) {
        if (Time::timeScale() > MathUtil::kFloatEpsilon)
            co_await WaitForSeconds{wait};
        else
            co_await WaitForSecondsRealtime{wait};
        if (direction < 0)
            MoveUp(direction);
        else if (direction > 0)
            MoveDown(direction);
    }
}

void ScreenDataListMenu::RestartRepeat(int direction) {
    StopCoroutine("AutoMoveCo");
    StartCoroutine("AutoMoveCo", AutoMoveCo(direction));
}

// A direction acts once when it first appears; while it is held, the early return leaves further
// steps to the repeat. Going straight from up to down counts as a new press because state differs.
// Releasing both stops the repeat.
void ScreenDataListMenu::Update() {
    if (!isEnabled) return;
    const bool up = Input::GetKey(KeyCode::UpArrow) || _upArrow;
    const bool down = Input::GetKey(KeyCode::DownArrow) || _downArrow;
    if ((up || down) && !HasData()) return;
    if (up) {
        if (state == "Up") return;
        state = "Up";
        MoveUp();
        RestartRepeat(-1);
    } else if (down) {
        if (state == "Down") return;
        state = "Down";
        MoveDown();
        RestartRepeat(1);
    } else {
        state.clear();
        StopCoroutine("AutoMoveCo");
    }
}

// Clears state so that a key still held on return starts a fresh step.
void ScreenDataListMenu::OnDisable() {
    state.clear();
    StopCoroutine("AutoMoveCo");
}

// Moves by the distance from the row in HoseUm to the clicked row. With 20 entries, offset 0 and
// row 1 selected, a click on row 5 moves 4 to entry 5; a click on the recorded row does nothing.
void ScreenDataListMenu::OnUIUpdata(int numid) {
    if (!HasData()) return;
    const int d = numid - HoseUm;
    const int last = int(data.size()) - 1;
    if (numid > HoseUm) {
        HoseUm = numid;
        state = "Down";
        MoveDown(d);
        RestartRepeat(d);
        // SelectItem has scrolled by one to show the next entry, so the selection now sits on row
        // 4, not on the clicked row 5.
        if (HoseUm == kRows - 1 && currentItemIndex != last) HoseUm = kRows - 2;
    } else if (numid < HoseUm) {
        HoseUm = numid;
        state = "Up";
        MoveUp(d);
        RestartRepeat(d);
        // Likewise at the top: the previous entry has come into view and pushed the selection down
        // to row 1.
        if (HoseUm == 0 && currentItemIndex != 0) HoseUm = 1;
    }
}

void ScreenDataListMenu::Fields(Archive& a) {
    a("HoseUm", HoseUm)("maskType", maskType)("menuItem", menuItem)("currentItemIndex", currentItemIndex)(
        "offsetItemIndex", offsetItemIndex)("scrollBarKnob", scrollBarKnob)("isEnabled", isEnabled)("soundUI", soundUI);
}
