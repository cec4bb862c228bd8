/*
 * Ends the level when a character touches the trigger, or when GoToNextLevel is called or sent as
 * a message. A narrative story run only arms a prompt, whose callback leaves for the map through
 * exitGame; other runs are finished at the level manager, which then runs the coroutine to the
 * next scene.
 */
#include "gameplay/QAVFinishLevel.hpp"

#include "edition/GameCesData.hpp"
#include "edition/SingletonComponent.hpp"
#include "gameplay/Level.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "platform/physics/Collider2D.hpp"
#include "state/Globals.hpp"
#include "state/LevelData.hpp"

REGISTER_COMPONENT(QAVFinishLevel);

void QAVFinishLevel::OnTriggerEnter2D(Collider2D* collision) {
    if (!collision || !collision->gameObject()->GetComponent<CharacterBehaviour>()) return;
    GoToNextLevel();
}

void QAVFinishLevel::GoToNextLevel() {
    QAVLevelManager* manager = QAVLevelManager::InstanceQAV();
    if (withSound) SoundManager::Instance()->Play("sfx_finish_level");
    Level* level = manager ? manager->level.get() : nullptr;
    // A missing manager, level or level data counts as not beaten; the value is used only for the
    // log.
    const bool beaten = level && level->levelData && level->levelData->isBeaten;
    Debug::Log(std::string(Globals::isNarrativeMode() ? "True" : "False") + "//" + (!beaten ? "True" : "False"));
    // Only a story run ends this way: a speed or reality run from a narrative slot finishes its
    // levels like any other run, or it could never finish.
    if (Globals::isNarrativeMode() && Globals::gameType == Globals::GameType::StoryMode) {
        if (!beaten) Debug::Log("//xxx");
        if (!manager) {
            Debug::LogError("QAVFinishLevel: no level manager in this scene");
            return;
        }
        // The prompt holds the manager weakly: it goes when the level does.
        SingletonComponent<GameCesData>::Instance()->ArmPrompt(manager, [self = Ref<QAVFinishLevel>(this)] {
            if (self) self->exitGame();
        });
        return;
    }
    if (!manager) {
        Debug::LogError("QAVFinishLevel: no level manager in this scene");
        return;
    }
    // The result is booked before the coroutine starts the fade and the scene change; GotoLevelCo
    // itself records nothing.
    manager->FinishLevel();
    // The speed-run fields are taken as a whole set or not at all; only the duration and the fader
    // colour are common to both branches.
    if (Globals::isSpeedRunMode() && !nextLevelSpeedRun.empty())
        manager->StartCoroutine("GotoLevelCo",
                                manager->GotoLevelCo(nextLevelSpeedRun, animationDuration, levelInbetweenSpeedRun,
                                                     isForcedSpeedRun, withBlankLoadingSpeedRun, faderColor));
    else
        manager->StartCoroutine("GotoLevelCo", manager->GotoLevelCo(nextLevel, animationDuration, levelInbetween,
                                                                    isForced, withBlankLoading, faderColor));
}

// Adds the level's totals without marking it beaten, then starts the way to the map.
void QAVFinishLevel::exitGame() {
    QAVLevelManager* manager = QAVLevelManager::InstanceQAV();
    if (!manager) return;
    manager->AbandonLevel();
    manager->StartCoroutine("GotoMapCo", manager->GotoMapCo());
}
