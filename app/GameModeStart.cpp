/*
 * Puts the global game state where a run that skips the menus needs it. Run calls StartInSaveSlot
 * first, when a slot was given, then StartGameMode, and loads the scene after both.
 */
#include "app/GameModeStart.hpp"

#include <algorithm>

#include "state/Globals.hpp"
#include "state/QAVDataManager.hpp"

bool IsGameMode(const std::string& mode) {
    return mode == "normal" || mode == "goldfish" || mode == "narrative" || mode == "speedrun" || mode == "reality";
}

// The mode is not checked here: an unknown name plays as normal, so callers test it with
// IsGameMode first.
void StartGameMode(const std::string& mode, const std::string& scene) {
    Globals::GameType type = Globals::GameType::StoryMode;
    StoryModeType flavour = StoryModeType::Normal;
    if (mode == "goldfish") flavour = StoryModeType::GoldFish;
    if (mode == "narrative") flavour = StoryModeType::Narrative;
    if (mode == "speedrun") type = Globals::GameType::SpeedRunMode;
    if (mode == "reality") type = Globals::GameType::RealityRunMode;
    Globals::storyModeType = flavour;

    int stageIndex = 0, levelIndex = -1;
    QAVDataManager* data = QAVDataManager::Instance();
    for (auto& level : data->levels) {
        if (!level || level->sceneName != scene) continue;
        if (auto stage = data->GetStage(level.get())) {
            auto& stages = data->stages;
            auto& levels = stage->levels;
            stageIndex = int(std::find(stages.begin(), stages.end(), stage) - stages.begin());
            // The third level of the second stage gives stage 1 and level 2 - 1 = 1; the first
            // level of a stage gives -1.
            levelIndex = int(std::find(levels.begin(), levels.end(), level) - levels.begin()) - 1;
        }
        break;
    }
    Globals::InitGame(type, stageIndex, levelIndex);
}

void StartInSaveSlot(int slot) {
    QAVDataManager* data = QAVDataManager::Instance();
    // A slot out of range is ignored and leaves the current selection alone.
    if (slot < 0 || slot >= static_cast<int>(data->saves.size())) return;
    if (!data->saves[slot].isActive) data->InitNewSaveData(slot);
    data->SelectSaveData(slot);
}
