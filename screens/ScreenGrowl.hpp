/*
 * Offers show calls that return while private coroutines do the waiting and hiding, and hide calls
 * that end a notice early.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/core/Template.hpp"
#include "screens/GrowlLevel.hpp"
#include "screens/GrowlMemento.hpp"
#include "screens/GrowlMemo.hpp"
#include "screens/QAVGUI.hpp"

class LevelData;
class MementoData;
class MemoData;

// Owns one growl of each kind and runs their show-and-hide sequences.
class ScreenGrowl : public QAVGUI {
    VOVIV_COMPONENT(ScreenGrowl, QAVGUI)
public:
    Template growlLevelTemplate;
    Template growlMementoTemplate;
    Template growlMemoTemplate;
    // Optional parents for the cards; an unset one means this screen's own transform.
    TransformRef containerGrowlLevel;
    TransformRef containerGrowlMemento;
    TransformRef containerGrowlMemo;
    // Filled by Awake, and null when the template is unset or yields no such component. The ::
    // picks the class over the method of the same name.
    Ref<::GrowlLevel> growlLevel;
    Ref<::GrowlMemento> growlMemento;
    Ref<::GrowlMemo> growlMemo;

    // `delay` is in seconds before the card appears; zero or less shows it without a wait.
    void GrowlLevel(std::shared_ptr<LevelData> level, float delay);
    void GrowlMemento(std::shared_ptr<MementoData> memento, float delay);
    void GrowlMemo(std::shared_ptr<MemoData> memo, float delay);
    void HideGrowlMemento();
    void HideGrowlMemo();

    void Awake() override;
    void Fields(Archive& a) override;

private:
    Routine GrowlLevelCo(std::shared_ptr<LevelData> level, float delay);
    Routine GrowlMementoCo(std::shared_ptr<MementoData> memento, float delay);
    Routine GrowlMemoCo(std::string id, float delay);
};
