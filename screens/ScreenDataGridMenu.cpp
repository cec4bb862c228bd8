/*
 * Shows a long run of journal entries through a window of 30 reused cells and turns keys, touch
 * buttons and clicks into a selection. A step changes updatedItemIndex alone; Update notices that
 * it differs from currentItemIndex and calls SelectItem, which scrolls offsetItemIndex by whole
 * rows and repaints. UpdateVisual binds entry c + offsetItemIndex to cell c and raises
 * ItemSelected when the selected index has changed. Entries are held by shared pointer and written
 * to here (oderID, isRead). Awake has to build the cells before SetData can show anything.
 */
#include "screens/ScreenDataGridMenu.hpp"

#include <algorithm>

#include "gameplay/SoundUI.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Template.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/MenuArrowBus.hpp"
#include "state/MathUtil.hpp"

REGISTER_COMPONENT(ScreenDataGridMenuItem);
REGISTER_COMPONENT(ScreenDataGridMenu);

// --- a cell ---

void ScreenDataGridMenuItem::Awake() {
    // The child's TextMesh replaces an assigned txm only if it is found; otherwise the existing
    // reference stays.
    if (Transform* odre = transform().Find("odre"))
        if (auto* t = odre->gameObject()->GetComponent<TextMesh>()) txm = t;
    // Deselect returns early on an unselected cell, so the flag is raised first to make it paint
    // the starting background.
    isSelected_ = true;
    Deselect();
}

void ScreenDataGridMenuItem::itemData(std::shared_ptr<ItemData> d) {
    itemData_ = std::move(d);
    UpdateVisual();
}

void ScreenDataGridMenuItem::UpdateVisual() {
    if (txm && itemData_) txm->SetText(std::to_string(itemData_->oderID + 1));
    if (!itemData_) {
        if (iconRead) iconRead->SetActive(false);
        return;
    }
    if (itemData_->isUnlocked) {
        if (icon) icon->SetSprite(itemData_->icon);
        if (iconRead) iconRead->SetActive(!itemData_->isRead);
    } else {
        // A locked entry keeps its own icon hidden and shows no unread mark, even while isRead is
        // false.
        if (icon) icon->sprite = spriteIconDefault;
        if (iconRead) iconRead->SetActive(false);
    }
}

void ScreenDataGridMenuItem::Select() {
    if (isSelected_) return;
    if (background) background->color = JournalMenu::kBackgroundSelected;
    isSelected_ = true;
    // Selecting counts as reading. The repaint removes the unread mark, which binding the entry
    // drew just before.
    if (itemData_ && !itemData_->isRead) {
        itemData_->isRead = true;
        UpdateVisual();
    }
}

void ScreenDataGridMenuItem::Deselect() {
    if (!isSelected_) return;
    if (background) background->color = JournalMenu::kBackground;
    isSelected_ = false;
}

void ScreenDataGridMenuItem::Fields(Archive& a) {
    a("txm", txm)("icon", icon)("background", background)("iconRead", iconRead)("spriteIconDefault", spriteIconDefault);
}

// --- the grid ---

void ScreenDataGridMenu::DeclareMessages(MessageBinder<ScreenDataGridMenu>& m) {
    m("OnMoveLeft", &ScreenDataGridMenu::OnMoveLeft)("OnMoveRight", &ScreenDataGridMenu::OnMoveRight)(
        "OnMoveUp", &ScreenDataGridMenu::OnMoveUp)("OnMoveDown", &ScreenDataGridMenu::OnMoveDown)(
        "OnUpMove", &ScreenDataGridMenu::OnUpMove)("OnUIUpdata", &ScreenDataGridMenu::OnUIUpdata);
}

// Fills the window row by row: cell 12 is column 2 of row 2 and stands at (1.4, -1.48). Positions
// count from the parent's origin, not from the template's own place.
void ScreenDataGridMenu::Awake() {
    menuItems.clear();
    if (!menuItem) {
        Debug::LogWarning(Describe() + ": the grid has no template cell");
        return;
    }
    Transform* parent = menuItem->transform().parent();
    const Vector3 scale = menuItem->transform().localScale;
    for (int a = 0; a < kRows; ++a) {
        for (int i = 0; i < NUM_ROW; ++i) {
            GameObject* copy = Instantiate(menuItem->gameObject(), parent);
            const int number = i + NUM_ROW * a;
            copy->name = menuItem->gameObject()->name + " " + std::to_string(number);
            copy->transform().localScale = scale;
            copy->transform().localPosition = Vector3(kCellStepX * i, -kCellStepY * a, 0);
            auto* cell = copy->GetComponent<ScreenDataGridMenuItem>();
            if (!cell) continue;
            menuItems.push_back(cell);
            // The handler tests self before it uses this, because the click arrives long after
            // Awake has returned.
            JournalMenu::AddClickTarget(copy, Vector2(0.6688153f, 0.6724546f), Vector2(0.3439228f, -0.3348242f),
                                        [this, number, self = Ref<ScreenDataGridMenu>(this)] {
                                            if (self) OnUIUpdata(number);
                                        });
        }
    }
    // The template is only a pattern: it is not in menuItems, so UpdateVisual does not switch it
    // back on.
    menuItem->gameObject()->SetActive(false);
}

void ScreenDataGridMenu::Start() { MenuArrowBus::Listen(this, true); }

void ScreenDataGridMenu::OnDestroy() { MenuArrowBus::Listen(this, false); }

bool ScreenDataGridMenu::HasData() {
    if (!data.empty()) return true;
    if (!toldEmpty_) {
        toldEmpty_ = true;
        Debug::Log(Describe() + ": the grid has no entries");
    }
    return false;
}

// Rounds the entries up to whole rows, then takes off the six visible ones. 32 entries make 7
// rows, so the last page starts at 5 and shows 5 to 31; up to 30 entries give 0.
int ScreenDataGridMenu::LastPageOffset() const {
    const int rows = (int(data.size()) + NUM_ROW - 1) / NUM_ROW;
    return std::max(0, (rows - kRows) * NUM_ROW);
}

// Leaves the selected index alone and clamps only the scroll offset, with 0 as its floor.
void ScreenDataGridMenu::SetData(std::vector<std::shared_ptr<ItemData>> d) {
    data = std::move(d);
    offsetItemIndex = std::max(0, MathUtil::ClampIndex(offsetItemIndex, int(data.size())));
    UpdateVisual();
}

// Sets both indices, so Update sees no pending move, then scrolls by rows until the entry is
// visible. With offset 0, index 32 lies past cell 29 and the offset becomes 5.
void ScreenDataGridMenu::SelectItem(int index) {
    const int count = int(data.size());
    currentItemIndex = updatedItemIndex = MathUtil::ClampIndex(index, count);
    if (count > 0) {
        while (currentItemIndex < offsetItemIndex) offsetItemIndex -= NUM_ROW;
        while (currentItemIndex > offsetItemIndex + kCells - 1) offsetItemIndex += NUM_ROW;
    }
    UpdateVisual();
}

void ScreenDataGridMenu::UpdateVisual() {
    const int count = int(data.size());
    for (int c = 0; c < int(menuItems.size()); ++c) {
        ScreenDataGridMenuItem* cell = menuItems[c].get();
        if (!cell) continue;
        const int i = c + offsetItemIndex;
        if (i < 0) continue;
        if (i >= count) {
            cell->gameObject()->SetActive(false);
            continue;
        }
        cell->gameObject()->SetActive(true);
        // The number must be set before the entry is bound, since binding paints it.
        data[i]->oderID = i;
        cell->itemData(data[i]);
        if (i == currentItemIndex) {
            cell->Select();
            if (currentItemIndex != prevUpdateItemIndex) {
                // Stored before the event is raised, so a handler that causes another repaint does
                // not raise it again for the same index.
                prevUpdateItemIndex = currentItemIndex;
                ItemSelected.Invoke(cell);
            }
        } else {
            cell->Deselect();
        }
    }
    if (scrollBarKnob) {
        // Counts the rows beyond the window, rounded up. 87 entries give 12, so offset 30 of 60
        // puts the knob at -2, halfway. The count test also prevents a division by zero when
        // everything fits.
        const int extraRows = (count - kCells + NUM_ROW - 1) / NUM_ROW;
        const float y = count > kCells ? float(offsetItemIndex) / float(NUM_ROW * extraRows) * -kKnobTravel : 0.f;
        scrollBarKnob->transform().localPosition = Vector3(0, y, 0);
    }
}

void ScreenDataGridMenu::Fanye(bool ison) {
    if (!HasData()) return;
    const int last = LastPageOffset();
    if (ison)
        offsetItemIndex = std::max(0, offsetItemIndex + kCells < last ? offsetItemIndex + kCells : last);
    else
        offsetItemIndex = std::max(offsetItemIndex - kCells, 0);
    // After a page turn the first cell of the second row is selected, and the recorded cell number
    // has to agree with it.
    HoseNumID = NUM_ROW;
    currentItemIndex = updatedItemIndex = MathUtil::ClampIndex(offsetItemIndex + NUM_ROW, int(data.size()));
    UpdateVisual();
}

// In the top row the index stays put, which keeps the column: from 3 the target would be -2. The
// other moves have no such check and leave the limits to SelectItem.
void ScreenDataGridMenu::MoveUp() {
    if (updatedItemIndex - NUM_ROW >= 0) updatedItemIndex -= NUM_ROW;
    JournalMenu::PlayStep(soundUI.get());
}
void ScreenDataGridMenu::MoveDown() {
    updatedItemIndex += NUM_ROW;
    JournalMenu::PlayStep(soundUI.get());
}
void ScreenDataGridMenu::MoveLeft() {
    updatedItemIndex -= 1;
    JournalMenu::PlayStep(soundUI.get());
}
void ScreenDataGridMenu::MoveRight() { MoveRight(1); }
void ScreenDataGridMenu::MoveRight(int id) {
    updatedItemIndex += id;
    JournalMenu::PlayStep(soundUI.get());
}

Routine ScreenDataGridMenu::AutoMoveCo(int direction) {
    for (float wait = JournalMenu::kRepeatDelay;; wait = JournalMenu::kRepeatEvery) {
        // With the time scale at zero a scaled wait would not end, so holding a key while the game
        // is paused needs real time.
        if (Time::timeScale() > MathUtil::kFloatEpsilon)
            co_await WaitForSeconds{wait};
        else
            co_await WaitForSecondsRealtime{wait};
        switch (direction) {
            case 0: MoveUp(); break;
            case 1: MoveDown(); break;
            case 2: MoveLeft(); break;
            case 3: MoveRight(); break;
            default: break;
        }
    }
}

// Both axes share one repeat under one name; the latest direction replaces the earlier one.
void ScreenDataGridMenu::RestartRepeat(int direction) {
    StopCoroutine("AutoMoveCo");
    StartCoroutine("AutoMoveCo", AutoMoveCo(direction));
}

// The state strings turn a held key into a single first step, after which AutoMoveCo takes over.
// Up wins over down and left over right, but one vertical and one horizontal step can fall in the
// same frame.
void ScreenDataGridMenu::Update() {
    if (!isEnabled) return;
    const bool up = Input::GetKey(KeyCode::UpArrow) || _upArrow;
    const bool down = Input::GetKey(KeyCode::DownArrow) || _downArrow;
    const bool left = Input::GetKey(KeyCode::LeftArrow) || _leftArrow;
    const bool right = Input::GetKey(KeyCode::RightArrow) || _rightArrow;
    if ((up || down || left || right) && !HasData()) return;
    if (up) {
        if (stateVertical != "Up") {
            stateVertical = "Up";
            RestartRepeat(0);
            MoveUp();
        }
    } else if (down) {
        if (stateVertical != "Down") {
            stateVertical = "Down";
            RestartRepeat(1);
            MoveDown();
        }
    } else {
        stateVertical.clear();
    }
    if (left) {
        if (stateHorizontal != "Left") {
            stateHorizontal = "Left";
            RestartRepeat(2);
            MoveLeft();
        }
    } else if (right) {
        if (stateHorizontal != "Right") {
            stateHorizontal = "Right";
            RestartRepeat(3);
            MoveRight();
        }
    } else {
        stateHorizontal.clear();
    }
    if (stateVertical.empty() && stateHorizontal.empty()) StopCoroutine("AutoMoveCo");
    // Carries out the steps gathered from keys, repeats and clicks since the last frame.
    if (currentItemIndex != updatedItemIndex && !data.empty()) SelectItem(updatedItemIndex);
}

// With the states cleared, a key still held when the grid is enabled again counts as a new press.
void ScreenDataGridMenu::OnDisable() {
    stateVertical.clear();
    stateHorizontal.clear();
    StopCoroutine("AutoMoveCo");
}

// Moves by the distance between the clicked cell and the one in HoseNumID: from 5, a click on 12
// steps 7 entries. A click that reaches an edge of the window from another row also scrolls one
// row, if there are entries beyond.
void ScreenDataGridMenu::OnUIUpdata(int id) {
    if (!HasData()) return;
    const int previous = HoseNumID;
    if (id != HoseNumID) MoveRight(id - HoseNumID);
    HoseNumID = id;
    if (id / NUM_ROW == previous / NUM_ROW) return;
    const int lastRowStart = LastIndex() / NUM_ROW * NUM_ROW;
    if (id >= kCells - NUM_ROW && updatedItemIndex < lastRowStart) {
        StopCoroutine("moveUpbtn");
        StartCoroutine("moveUpbtn", moveUpbtn());
    } else if (id <= NUM_ROW && updatedItemIndex >= NUM_ROW) {
        StopCoroutine("moveUpbtnadd");
        StartCoroutine("moveUpbtnadd", moveUpbtnadd());
    }
}

// Scrolls down a row yet ends on the clicked entry. With offset 0 and cell 27 clicked, the index
// goes to 32, Update scrolls to offset 5 during the frame's wait, and the index returns to 27.
// That entry now sits in cell 22, hence the change to HoseNumID.
Routine ScreenDataGridMenu::moveUpbtn() {
    const int k = updatedItemIndex + NUM_ROW > LastIndex() ? LastIndex() - updatedItemIndex : NUM_ROW;
    MoveRight(k);
    co_await NextFrame{};
    MoveRight(-k);
    HoseNumID -= NUM_ROW;
}

// The mirror case: with offset 30 and entry 32 in cell 2, stepping to 27 scrolls to offset 25, and
// 32 ends up in cell 7.
Routine ScreenDataGridMenu::moveUpbtnadd() {
    MoveRight(-NUM_ROW);
    co_await NextFrame{};
    MoveRight(NUM_ROW);
    HoseNumID += NUM_ROW;
}

void ScreenDataGridMenu::Fields(Archive& a) {
    a("HoseNumID", HoseNumID)("menuItem", menuItem)("currentItemIndex", currentItemIndex)(
        "updatedItemIndex", updatedItemIndex)("offsetItemIndex", offsetItemIndex)("scrollBarKnob", scrollBarKnob)(
        "isEnabled", isEnabled)("soundUI", soundUI);
}
