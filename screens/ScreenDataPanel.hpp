#pragma once
#include <memory>
#include <vector>

#include "platform/render/Sprite.hpp"
#include "screens/QAVGUITabsPanel.hpp"
#include "state/AchievementData.hpp"
#include "state/ItemData.hpp"
#include "state/ObstacleData.hpp"

class ScreenDataListMenu;
class ScreenDataListMenuItem;
class ScreenDataGridMenu;
class ScreenDataGridMenuItem;
class SpriteRenderer;
class TextMesh;

// Tab panel base of the journal, options and special-run panels.
class ScreenDataPanel : public QAVGUITabsPanel {
    VOVIV_COMPONENT(ScreenDataPanel, QAVGUITabsPanel)
};

// Texts of the journal's detail area.
namespace JournalPanel {
inline constexpr const char* kHiddenTitle = "????";
inline constexpr const char* kHiddenDescription = "???? ???? ????";
// The description wrapped to the panel's width (by phrases in Chinese).
std::string Wrap(const std::string& text, int charsPerLine);
// The "journal" trace event of a selection.
void TraceSelection(const QAVGUITabsPanel& panel, const ItemData* entry);
}  // namespace JournalPanel

// The shape the achievements, mementos and memos panels share: a list of the save's records of
// one kind beside the details of the selected one.
template <class Record>
class ScreenDataListPanel : public ScreenDataPanel {
public:
    Ref<ScreenDataListMenu> listMenu;
    Ref<TextMesh> itemTitle;
    Ref<TextMesh> itemDescription;
    int textDescriptionCharsPerLine = 30;

    void Show() override;
    void Hide() override;
    void FanYeUP() override;
    void FanYeDown() override;
    void ListMenu_ItemSelected(ScreenDataListMenuItem* item);
    virtual void UpdateVisual() = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Fields(Archive& a) override;

protected:
    virtual const std::vector<std::shared_ptr<Record>>& Records() const = 0;
    virtual std::shared_ptr<Record>& Selected() = 0;
    // Locked entries drawn dimmed in the list, rather than hidden.
    virtual bool ShowsLocked() const { return false; }
};

class ScreenDataPanelAchievements : public ScreenDataListPanel<AchievementData> {
    VOVIV_COMPONENT(ScreenDataPanelAchievements, ScreenDataListPanel<AchievementData>)
public:
    Ref<SpriteRenderer> itemIcon;
    std::shared_ptr<AchievementData> achievement;
    Sprite spriteItemIconDefault;

    void UpdateVisual() override;
    void Awake() override;
    void Fields(Archive& a) override;

protected:
    const std::vector<std::shared_ptr<AchievementData>>& Records() const override;
    std::shared_ptr<AchievementData>& Selected() override { return achievement; }
    bool ShowsLocked() const override { return true; }
};

class ScreenDataPanelMemento : public ScreenDataListPanel<MementoData> {
    VOVIV_COMPONENT(ScreenDataPanelMemento, ScreenDataListPanel<MementoData>)
public:
    Ref<SpriteRenderer> itemIcon;
    std::shared_ptr<MementoData> memento;
    Sprite spriteItemIconDefault;

    void UpdateVisual() override;
    void Awake() override;
    void Fields(Archive& a) override;

protected:
    const std::vector<std::shared_ptr<MementoData>>& Records() const override;
    std::shared_ptr<MementoData>& Selected() override { return memento; }
};

class ScreenDataPanelMemo : public ScreenDataListPanel<MemoData> {
    VOVIV_COMPONENT(ScreenDataPanelMemo, ScreenDataListPanel<MemoData>)
public:
    std::shared_ptr<MemoData> memo;

    void UpdateVisual() override;

protected:
    const std::vector<std::shared_ptr<MemoData>>& Records() const override;
    std::shared_ptr<MemoData>& Selected() override { return memo; }
};

class ScreenDataPanelObstacles : public ScreenDataPanel {
    VOVIV_COMPONENT(ScreenDataPanelObstacles, ScreenDataPanel)
public:
    Ref<ScreenDataGridMenu> gridMenu;
    Ref<SpriteRenderer> itemIcon;
    Ref<TextMesh> itemTitle;
    Ref<TextMesh> itemDescription;
    int textDescriptionCharsPerLine = 30;
    std::shared_ptr<ObstacleData> obstacle;
    Sprite spriteItemIconDefault;

    void Show() override;
    void Hide() override;
    void FanYeUP() override;
    void FanYeDown() override;
    void GridMenu_ItemSelected(ScreenDataGridMenuItem* item);
    void UpdateVisual();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(Archive& a) override;
};

// Statistics of the current save: play time, story completion, deaths, mementos, talents.
class ScreenDataPanelStats : public ScreenDataPanel {
    VOVIV_COMPONENT(ScreenDataPanelStats, ScreenDataPanel)
public:
    Ref<TextMesh> textTime;
    Ref<TextMesh> textStory;
    Ref<TextMesh> textDeaths;
    Ref<TextMesh> textMementos;
    Ref<TextMesh> textObstacles;     // authored
    Ref<TextMesh> textAchievements;  // authored
    std::vector<Ref<GameObject>> talents;

    // "#.0#" and "%": 0 shows as ".0%".
    static std::string CompletionText(float levelCompletion);

    void Show() override;
    void Update() override;
    void Fields(Archive& a) override;
};
