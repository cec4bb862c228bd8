#pragma once
#include <string>

#include "screens/MenuSelectorMenu.hpp"
#include "state/DateTimeUtils.hpp"
#include "state/SaveData.hpp"

class SortingGroup;
class SpriteRenderer;
class TextMesh;

// One save slot's card on the save selection: the filled face for a used slot, the empty face
// otherwise. The scene controller drives it directly.
class SaveSlotGUI : public MenuSelectorMenu {
    VOVIV_COMPONENT(SaveSlotGUI, MenuSelectorMenu)
public:
    int layer = 0;
    Ref<GameObject> content;
    Ref<GameObject> emptyContent;
    Ref<SpriteRenderer> snapshot;
    Ref<GameObject> stampCompleted;
    Ref<TextMesh> textDOBirth, textDODeath, textPlaytime, textMementos, textTotalDeaths, textPercentage;
    Ref<SortingGroup> sortingGroup;  // taken on creation
    ::SaveData saveData;
    DateTime saveDataDate;
    int _index = 0;

    void InitView(const ::SaveData& saveData);
    void ChangeLayer(int layer);
    void OnClickSlot();

    // The completion percentage as the cards write it: 0.0%, 0.5%, 12.35%, 100.0%.
    static std::string FormatPercentage(float percent);
    // The snapshot sprite of a slot: the completed-game picture, else its last level's.
    static std::string SnapshotOf(const ::SaveData& saveData);

    void Awake() override;
    void Start() override;
    void Update() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<SaveSlotGUI>& m);
};
