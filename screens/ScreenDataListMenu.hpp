#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Routine.hpp"
#include "platform/render/Sprite.hpp"
#include "state/ItemData.hpp"

class SoundUI;
class SpriteRenderer;
class TextMesh;

// Shared pieces of the journal's list and grid.
namespace JournalMenu {
// Interface colours of rows and cells: the house panel tone, the gold focus, the text tones.
inline constexpr Color kBackground{0x3A / 255.f, 0x37 / 255.f, 0x4D / 255.f, 1};
inline constexpr Color kBackgroundSelected{0xF2 / 255.f, 0xC2 / 255.f, 0x30 / 255.f, 1};
inline constexpr Color kText{0xF3 / 255.f, 0xEE / 255.f, 0xDF / 255.f, 1};
inline constexpr Color kOrderText{0.72f, 0.7f, 0.66f, 1};
inline constexpr Color kTextSelected{0x1B / 255.f, 0x1A / 255.f, 0x22 / 255.f, 1};
inline constexpr float kDimmed = 0.3f;
inline constexpr float kRepeatDelay = 0.25f;
inline constexpr float kRepeatEvery = 0.1f;
// The click of one step: the menu's sound player, else the named click.
void PlayStep(SoundUI* soundUI);
// Shown entry name: long names are cut to fit a row (shorter in Korean).
std::string ShortName(const std::string& name, const std::string& language);
// Gives `go` the click target and box collider of a row or cell.
void AddClickTarget(GameObject* go, Vector2 size, Vector2 offset, std::function<void()> action);
}  // namespace JournalMenu

// One row of the journal's list: order number, icon, name, background and the unread mark.
class ScreenDataListMenuItem : public Component {
    VOVIV_COMPONENT(ScreenDataListMenuItem, Component)
public:
    enum class MaskType { Mask = 0, Opacity = 1 };

    Ref<TextMesh> txm;  // order number, the child "odre"
    Ref<TextMesh> text;
    Ref<SpriteRenderer> icon;
    Ref<SpriteRenderer> background;
    Ref<GameObject> iconRead;
    MaskType maskType = MaskType::Mask;
    Sprite spriteIconDefault;

    bool isSelected() const { return isSelected_; }
    const std::shared_ptr<ItemData>& itemData() const { return itemData_; }
    void itemData(std::shared_ptr<ItemData> d) {
        itemData_ = std::move(d);
        UpdateVisual();
    }

    void Select();
    void Deselect();
    void UpdateVisual();

    void Awake() override;
    void Fields(Archive& a) override;

private:
    bool isSelected_ = false;
    std::shared_ptr<ItemData> itemData_;
};

// The journal's scrolling list of six rows.
class ScreenDataListMenu : public Component {
    VOVIV_COMPONENT(ScreenDataListMenu, Component)
public:
    enum class MaskType { Mask = 0, Opacity = 1 };
    static constexpr int kRows = 6;
    static constexpr float kRowStep = 0.75f;
    static constexpr float kKnobTravel = 4.f;

    bool _upArrow = false, _downArrow = false, _leftArrow = false, _rightArrow = false;
    Event<ScreenDataListMenuItem*> ItemSelected;
    int HoseUm = 0;
    MaskType maskType = MaskType::Mask;
    std::vector<std::shared_ptr<ItemData>> data;
    std::vector<Ref<ScreenDataListMenuItem>> menuItems;
    Ref<ScreenDataListMenuItem> menuItem;
    int currentItemIndex = 0;
    int prevUpdateItemIndex = -1;
    int offsetItemIndex = 0;
    Ref<GameObject> scrollBarKnob;
    std::string state;
    bool isEnabled = true;
    Ref<SoundUI> soundUI;

    void SetData(std::vector<std::shared_ptr<ItemData>> d);
    void SelectItem(int index);
    void UpdateVisual();
    void Fanye(bool ison);
    void ResShow() { HoseUm = 0; }
    void OnUIUpdata(int numid);
    void MoveUp();
    void MoveDown();
    void MoveUp(int id);
    void MoveDown(int id);
    Routine AutoMoveCo(int direction);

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
    static void DeclareMessages(MessageBinder<ScreenDataListMenu>& m);

private:
    void RestartRepeat(int direction);
    // False (logged once) when there is nothing to navigate.
    bool HasData();
    bool toldEmpty_ = false;
};
