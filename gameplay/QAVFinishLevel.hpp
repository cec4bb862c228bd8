#pragma once
#include <string>

#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

// The finish trigger of a level: touching it ends the level and hands over to the next scene.
class QAVFinishLevel : public Component {
    VOVIV_COMPONENT(QAVFinishLevel, Component)
public:
    std::string nextLevel;
    bool withSound = true;
    bool levelInbetween = true;
    bool withBlankLoading = false;
    bool isForced = false;
    std::string nextLevelSpeedRun;  // empty: a speed run goes on as the story does
    bool withSoundSpeedRun = true;  // authored; the finish sound follows withSound in every mode
    bool levelInbetweenSpeedRun = true;
    bool withBlankLoadingSpeedRun = false;
    bool isForcedSpeedRun = false;
    float animationDuration = 0.75f;
    Color faderColor = Color::white();

    void Fields(Archive& a) override {
        a("nextLevel", nextLevel)("withSound", withSound)("levelInbetween", levelInbetween)(
            "withBlankLoading", withBlankLoading)("isForced", isForced)("nextLevelSpeedRun", nextLevelSpeedRun)(
            "withSoundSpeedRun", withSoundSpeedRun)("levelInbetweenSpeedRun", levelInbetweenSpeedRun)(
            "withBlankLoadingSpeedRun", withBlankLoadingSpeedRun)("isForcedSpeedRun", isForcedSpeedRun)(
            "animationDuration", animationDuration)("faderColor", faderColor);
    }
    static void DeclareMessages(MessageBinder<QAVFinishLevel>& m) {
        m("GoToNextLevel", &QAVFinishLevel::GoToNextLevel)("exitGame", &QAVFinishLevel::exitGame);
    }

    void OnTriggerEnter2D(Collider2D* collision) override;
    virtual void GoToNextLevel();
    // Leaves the level for the world map without finishing it.
    void exitGame();
};
