#include "stages/stage1-3/Level0.hpp"

#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/SceneRequest.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "screens/QAVGUIGame.hpp"
#include "screens/QAVGUIManager.hpp"
#include "state/Globals.hpp"

REGISTER_COMPONENT(Level0);

void Level0::Start() {
    Level::Start();
    // no timer, death count or mode icons here
    if (QAVGUIManager* gui = QAVGUIManager::Instance())
        if (gui->GUI) gui->GUI->Hide();
    if (player) player->JumpEnabled = false;
}

void Level0::Update() {
    Level::Update();
    if (isKilled || !player || !player->isKilled()) return;
    isKilled = true;
    // a routine object: a later death or reset does not stop it
    StartCoroutine(KillCo());
}

Routine Level0::KillCo() {
    co_await WaitForSeconds{1};
    co_await WaitForSeconds{2};
    // A hand-over already under way wins: the reality run's ending leaves at this very moment.
    if (levelManager && levelManager->isLevelTransition) co_return;
    // the death halved the time scale; the cinematic starts at normal speed
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->SetTimeScale(1);
    SceneRequest{kNextScene, "", Globals::defaultFaderColor}.Send();
}

void Level0::Fields(Archive& a) {
    Level::Fields(a);
    a("isKilled", isKilled);
}
