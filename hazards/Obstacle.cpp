/*
 * Holds the life cycle that obstacles share. Reset, run on start and on a respawn at the
 * checkpoint, applies the run's mode and re-arms the trigger; SensorTriggered accepts one trigger
 * per reset and notifies listeners; ObjectTouched deals the damage. An override can call the base
 * SensorTriggered and then test isTriggered to learn whether it was accepted, so a refusal has to
 * leave the flag false.
 */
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

    const bool goldfishHidden = Globals::isGoldfishModeRun() && isHiddenInEzMode;
    const bool narrativeHidden = Globals::isNarrativeModeRun() && isHiddenInNarrativeMode;
    // With just isNotTriggeredInNarrativeMode set, a narrative run leaves the obstacle visible but
    // harmless.
    const bool narrativeHarmless = Globals::isNarrativeModeRun() && (isHiddenInNarrativeMode || isNotTriggeredInNarrativeMode);
    const bool hidden = goldfishHidden || narrativeHidden;
    const bool harmless = goldfishHidden || narrativeHarmless;
    if (!narrativeHarmless) {
        for (auto& c : narrativeColliders_)
            if (c) c->SetEnabled(true);
        narrativeColliders_.clear();
        // If goldfish mode hides the object too, it stays off.
        if (narrativeHidden_ && !goldfishHidden) go->SetActive(true);
        narrativeHidden_ = false;
    }
    if (harmless) {
        const int platforms = LayerMask::NameToLayer("Platforms");
        for (Collider2D* c : GetComponentsInChildren<Collider2D>()) {
            // Platform colliders stay on, so the obstacle can still be stood on. Colliders already
            // off are skipped, or the later restore would wrongly enable them.
            if (c->gameObject()->layer == platforms || !c->enabled()) continue;
            c->SetEnabled(false);
            if (!goldfishHidden) narrativeColliders_.push_back(c);
        }
    }
    if (hidden) {
        // An object that was already inactive isn't marked, so the restore leaves it alone.
        if (!goldfishHidden && go->activeSelf()) narrativeHidden_ = true;
        go->SetActive(false);
    }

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
    // Invincible mode blocks the damage unless this obstacle is set to ignore it.
    if (!GameConfig::Instance()->invincibleMode() || isIgnoringInvincibleMode) player->TakeDamage(this);
}
