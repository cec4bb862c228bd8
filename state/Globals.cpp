/*
 * Keeps the counters of a run and its current level, and decides whether the run is treated as
 * narrative. InitGame sets up a run, StartLevel clears only the level's share, and CountTime and
 * LoseALife then move the level and run figures together. The state is static, so it outlives
 * scene changes.
 */
#include "state/Globals.hpp"

#include <array>
#include <utility>

namespace {
// Holds the one suspension test; while it is empty, counting is not suspended.
std::function<bool()>& Suspended() {
    static std::function<bool()> f;
    return f;
}
}  // namespace

void Globals::SuspendCountingWhile(std::function<bool()> suspended) { Suspended() = std::move(suspended); }

bool Globals::isCountingSuspended() { return Suspended() && Suspended()(); }

bool Globals::isNarrativeModeRun() {
    // Comes first, so the stage-4 finish is not treated as narrative even while counting is
    // suspended.
    if (ZhonDian) return false;
    if (isCountingSuspended()) return true;
    return isNarrativeMode() && gameType == GameType::StoryMode;
}

void Globals::StartLevel() {
    levelTimer = 0;
    levelNumDeaths = 0;
}

void Globals::CountTime(float dt) {
    levelTimer += dt;
    gameTimer += dt;
}

void Globals::LoseALife() {
    // There is no floor here: from 3 lives, three deaths leave 0 and a fourth leaves -1.
    gameNumDeaths -= 1;
    runNumDeaths += 1;
    levelNumDeaths += 1;
}

// The run's deaths are not touched, so after a refill lives and deaths no longer add up to kLives.
void Globals::RestoreLives() { gameNumDeaths = kLives; }

void Globals::InitGame(GameType pGameType, int stageIndex, int levelIndex) {
    RestoreLives();
    runNumDeaths = 0;
    gameTimer = 0;
    levelNumDeaths = 0;
    levelTimer = 0;
    realityRun_stage = nullptr;
    realityRun_level = nullptr;
    realityRun_obstacle = nullptr;
    gameType = pGameType;
    currentStageIndex = stageIndex;
    currentLevelIndex = levelIndex;
}

std::string Globals::GetSceneMapping(const std::string& sceneName) {
    static const std::array<std::pair<const char*, const char*>, 7> table{{
        {"SceneLevel1a", "SceneCinematicDrowning1"},
        {"SceneLevel2a", "SceneCinematicDrowning2"},
        {"SceneLevel3a", "SceneCinematicDrowning3"},
        {"SceneLevel4a", "ScenePreLevel"},
        {"SceneLevel5a", "SceneCinematicVuraviFall"},
        {"SceneLevel5g", "SceneLevel5f"},
        {"SceneLevel6a", "ScenePreLevel"},
    }};
    for (auto& [from, to] : table)
        if (sceneName == from) return to;
    return sceneName;
}

void Globals::ResetForTests() {
    leve2bVideo = false;
    // A factor, so its neutral value is 1, not 0.
    Level4Speen = 1;
    ZhonDian = false;
    nextSceneName.clear();
    isStageStartedAtBeginning = false;
    currentStageIndex = -1;
    currentLevelIndex = 0;
    // The initial value, not kLives; InitGame or RestoreLives gives the lives.
    gameNumDeaths = 0;
    runNumDeaths = 0;
    gameTimer = 0;
    levelNumDeaths = 0;
    levelTimer = 0;
    realityRun_stage = nullptr;
    realityRun_level = nullptr;
    realityRun_obstacle = nullptr;
    gameType = GameType::StoryMode;
    storyModeType = StoryModeType::Narrative;
    lastMementoObtained = nullptr;
    defaultFaderColor = Color::black();
    lastFaderColor = Color::white();
    levelBounds = nullptr;
}
