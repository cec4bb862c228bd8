#include "hazards/Obstacle.hpp"

#include "hazards/ObstacleObject.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Layers.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/Collider2D.hpp"
#include "state/GameConfig.hpp"
#include "state/Globals.hpp"

REGISTER_COMPONENT(Obstacle);

void Obstacle::Fields(Archive& a) {
    a("isObstacleStatCounted", isObstacleStatCounted)("isHiddenInEzMode", isHiddenInEzMode)(
        "isIgnoringInvincibleMode", isIgnoringInvincibleMode)("isHiddenInNarrativeMode", isHiddenInNarrativeMode)(
        "isNotTriggeredInNarrativeMode", isNotTriggeredInNarrativeMode)("obstacleData", obstacleData)(
        "obstacleObject", obstacleObject);
}

void Obstacle::Start() { Reset(); }

void Obstacle::onPlayerRespawnInThisCheckpoint(CheckPointBase*, CharacterBehaviour*) {
    if (!gameObject() || isDestroyPending() || gameObject()->isDestroyPending()) return;
    Reset();
}

void Obstacle::Reset() {
    GameObject* go = gameObject();
    if (!go || go->isDestroyPending()) return;
    if (!obstacleData) Debug::LogError("obstacleData is NULL");
    if (!obstacleObject) obstacleObject = GetComponentInChildren<ObstacleObject>();

    const bool hidden = (Globals::isGoldfishModeRun() && isHiddenInEzMode) ||
                        (Globals::isNarrativeModeRun() && isHiddenInNarrativeMode);
    const bool harmless = hidden || (Globals::isNarrativeModeRun() && isNotTriggeredInNarrativeMode);
    if (harmless) {
        const int platforms = LayerMask::NameToLayer("Platforms");
        for (Collider2D* c : GetComponentsInChildren<Collider2D>())
            if (c->gameObject()->layer != platforms) c->SetEnabled(false);
    }
    if (hidden) go->SetActive(false);

    if (obstacleObject) obstacleObject->Reset();
    isTriggered = false;
}

void Obstacle::SensorTriggered() {
    if ((Globals::isNarrativeModeRun() && isNotTriggeredInNarrativeMode) || isTriggered) return;
    isTriggered = true;
    if (!Triggered.empty()) Triggered.Invoke(this);
}

void Obstacle::ObjectTouched(VovivCharacter* player) {
    if (!obstacleData) Debug::LogError(gameObject()->name);
    if (!player) return;
    if (!GameConfig::Instance()->invincibleMode() || isIgnoringInvincibleMode) player->TakeDamage(this);
}
