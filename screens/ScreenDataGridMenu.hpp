#pragma once
#include <memory>
#include <string>
#include <vector>

#include "screens/ScreenDataListMenu.hpp"

// One cell of the journal's grid: order number, icon, background and the unread mark.
class ScreenDataGridMenuItem : public Component {
    VOVIV_COMPONENT(ScreenDataGridMenuItem, Component)
public:
    Ref<TextMesh> txm;  // order number, the child "odre"
    Ref<SpriteRenderer> icon;
    Ref<SpriteRenderer> background;
    Ref<GameObject> iconRead;
    Sprite spriteIconDefault;

    bool isSelected() const { return isSelected_; }
    const std::shared_ptr<ItemData>& itemData() const { return itemData_; }
    void itemData(std::shared_ptr<ItemData> d);

    void Select();
    void Deselect();
    void UpdateVisual();

    void Awake() override;
    void Fields(Archive& a) override;

private:
    bool isSelected_ = false;
    std::shared_ptr<ItemData> itemData_;
};

// The journal's scrolling grid of six rows of five cells.
class ScreenDataGridMenu : public Component {
    VOVIV_COMPONENT(ScreenDataGridMenu, Component)
public:
    static constexpr int NUM_ROW = 5;  // cells per row
    static constexpr int kRows = 6;
    static constexpr int kCells = NUM_ROW * kRows;
    static constexpr float kCellStepX = 0.7f, kCellStepY = 0.74f;
    static constexpr float kKnobTravel = 4.f;

    bool _upArrow = false, _downArrow = false, _leftArrow = false, _rightArrow = false;
    Event<ScreenDataGridMenuItem*> ItemSelected;
    int HoseNumID = 0;
    std::vector<std::shared_ptr<ItemData>> data;
    Ref<ScreenDataGridMenuItem> menuItem;
    std::vector<Ref<ScreenDataGridMenuItem>> menuItems;
    int currentItemIndex = 0;
    int updatedItemIndex = 0;
    int prevUpdateItemIndex = -1;
    int offsetItemIndex = 0;
    Ref<GameObject> scrollBarKnob;
    std::string stateVertical, stateHorizontal;
    bool isEnabled = true;
    Ref<SoundUI> soundUI;

    void SetData(std::vector<std::shared_ptr<ItemData>> d);
    void SelectItem(int index);
    void UpdateVisual();
    void Fanye(bool ison);
    void ResShow() {}
    void OnUIUpdata(int id);
    void MoveUp();
    void MoveDown();
    void MoveLeft();
    void MoveRight();
    void MoveRight(int id);
    Routine AutoMoveCo(int direction);
    Routine moveUpbtn();
    Routine moveUpbtnadd();

    // Offsets derived from the entry count: the last page starts on a whole row and shows the
    // last entry (for 87 entries, 57 and a paging limit of 60).
    int LastPageOffset() const;
    int LastIndex() const { return int(data.size()) - 1; }

    // Touch direction buttons.
    void OnMoveLeft() { _leftArrow = true; }
    void OnMoveRight() { _rightArrow = true; }
    void OnMoveUp() { _upArrow = true; }
    void OnMoveDown() { _downArrow = true; }
    void OnUpMove() { _upArrow = _downArrow = _leftArrow = _rightArrow = false; }
    // The same buttons through the edition's event bus.
    void OnBusLeft(Object*) { OnMoveLeft(); }
    void OnBusRight(Object*) { OnMoveRight(); }
    void OnBusUp(Object*) { OnMoveUp(); }
    void OnBusDown(Object*) { OnMoveDown(); }
    void OnBusNone(Object*) { OnUpMove(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<ScreenDataGridMenu>& m);

private:
    void RestartRepeat(int direction);
    bool HasData();
    bool toldEmpty_ = false;
};
