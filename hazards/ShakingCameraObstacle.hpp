#pragma once
#include "hazards/Obstacle.hpp"
#include "platform/kit/IRespawnListener.hpp"

// Beside an obstacle: records that the obstacle has been triggered, until the next respawn.
class ShakingCameraObstacle : public Component, public IRespawnListener {
    VOVIV_COMPONENT(ShakingCameraObstacle, Component)
public:
    bool isTriggered = false;
    Ref<Obstacle> obstacle;  // on the same object, taken on first start

    static void DeclareMessages(MessageBinder<ShakingCameraObstacle>& m) {
        m("ObjectTouched", &ShakingCameraObstacle::ObjectTouched);
    }

    void Start() override { obstacle = GetComponent<Obstacle>(); }
    void Update() override {
        if (obstacle && obstacle->isTriggered) isTriggered = true;
    }
    void Reset() { isTriggered = false; }
    void ObjectTouched(VovivCharacter*) {}
    void onPlayerRespawnInThisCheckpoint(CheckPointBase*, CharacterBehaviour*) override {
        if (gameObject() && !gameObject()->isDestroyPending()) Reset();
    }
};
