#include "edition/GameTipsStop.hpp"

#include "edition/GameCesData.hpp"
#include "edition/SingletonComponent.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "state/Globals.hpp"
#include "story/CharacterBubbleNarrative.hpp"

REGISTER_COMPONENT(GameTipsStop);

namespace {
void RefreshBubble() {
    if (QAVLevelManager* lm = QAVLevelManager::InstanceQAV())
        if (lm->bubbleNarrative) lm->bubbleNarrative->setGameSet(Globals::isNarrativeModeRun());
}
}  // namespace

void GameTipsStop::StartWudi() {
    if (!Globals::leve2bVideo) return;
    StartCoroutine("gameWudi", gameWudi());
}

Routine GameTipsStop::gameWudi() {
    SingletonComponent<GameCesData>::Instance()->Wudi = true;
    RefreshBubble();
    co_await WaitForSeconds{kWudiSeconds};
    SingletonComponent<GameCesData>::Instance()->Wudi = false;
    RefreshBubble();
}

void GameTipsStop::OnDestroy() {
    StopCoroutine("gameWudi");
    // no new panel while the scene is torn down
    if (GameCesData* panel = FindObjectOfType<GameCesData>(true)) panel->Wudi = false;
    Globals::leve2bVideo = false;
}
