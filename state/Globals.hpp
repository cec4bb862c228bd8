#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

class StageData;
class LevelData;
class ObstacleData;
class MementoData;
class LevelLimitsBox;  // the platformer kit's level-limits box

// The flavour of a story run, chosen per save slot.
enum class StoryModeType { Normal = 0, GoldFish = 1, Narrative = 2 };

// Game state shared by every scene for the whole run of the program.
class Globals {
public:
    enum class GameType { StoryMode = 0, SpeedRunMode = 1, RealityRunMode = 2 };

    static inline bool leve2bVideo = false;   // level 1b's video aid: invincibility at each restart
    static inline float Level4Speen = 1;      // time-step factor of the stage-4 death circles
    static inline bool ZhonDian = false;      // the stage-4 finish is playing
    static inline std::string nextSceneName;  // what the next loading scene loads
    static inline bool isStageStartedAtBeginning = false;
    static inline int currentStageIndex = -1;
    static inline int currentLevelIndex = 0;
    static constexpr int kLives = 3;          // a run's lives, and the death screen's fresh set
    static inline int gameNumDeaths = 0;      // the lives left
    static inline int runNumDeaths = 0;       // deaths counted in this run (the lives lost)
    static inline float gameTimer = 0;
    static inline uint32_t levelNumDeaths = 0;
    static inline float levelTimer = 0;
    static inline std::shared_ptr<StageData> realityRun_stage;
    static inline std::shared_ptr<LevelData> realityRun_level;
    static inline std::shared_ptr<ObstacleData> realityRun_obstacle;
    static inline GameType gameType = GameType::StoryMode;
    static inline StoryModeType storyModeType = StoryModeType::Narrative;
    static inline std::shared_ptr<MementoData> lastMementoObtained;
    static inline Color defaultFaderColor = Color::black();
    static inline Color lastFaderColor = Color::white();
    // Held weakly: the box belongs to the level scene and ends with it.
    static inline Ref<LevelLimitsBox> levelBounds;

    static bool isGoldfishMode() { return storyModeType == StoryModeType::GoldFish; }
    static bool isNarrativeMode() { return storyModeType == StoryModeType::Narrative; }
    static bool isSpeedRunMode() { return gameType == GameType::SpeedRunMode; }
    static bool isRealityRunMode() { return gameType == GameType::RealityRunMode; }
    static bool isGoldfishModeRun() { return isGoldfishMode() && gameType == GameType::StoryMode; }
    static bool isNarrativeModeRun();

    static void InitGame(GameType pGameType, int stageIndex, int levelIndex);
    // A level starts: its time and deaths from nought.
    static void StartLevel();
    // Play time of the level and the run.
    static void CountTime(float dt);
    // A counted death: a life fewer, a death more in the run and in the level.
    static void LoseALife();
    // A fresh set of lives.
    static void RestoreLives();
    // While `suspended` answers true a story run counts nothing, as a narrative run does (the
    // developer panel's invincibility; edition/ sets it).
    static void SuspendCountingWhile(std::function<bool()> suspended);
    static bool isCountingSuspended();
    // The scene loaded in place of a stage's first level scene; others come back unchanged.
    static std::string GetSceneMapping(const std::string& sceneName);

    // Every field back to its initial value (tests).
    static void ResetForTests();
};
