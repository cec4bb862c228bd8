#pragma once
#include <memory>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Template.hpp"
#include "platform/kit/IRespawnListener.hpp"

class MementoData;
class SpriteRenderer;

// A collectible in the level: touching it hands the pick-up to the level manager, which unlocks
// the record after a short countdown unless the boy dies first.
class Memento : public Component, public IRespawnListener {
    VOVIV_COMPONENT(Memento, Component)
public:
    std::shared_ptr<MementoData> memento;
    Template Effect;  // spawned at the pick-up
    Ref<SpriteRenderer> icon;
    Ref<GameObject> sunburst;
    bool isTriggered = false;

    void onPlayerRespawnInThisCheckpoint(CheckPointBase* checkpoint, CharacterBehaviour* player) override;
    virtual void Reset();

    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void Fields(Archive& a) override;

private:
    // Switched off by a reset only because of a narrative condition that may be temporary.
    bool hiddenForNarrative_ = false;
};
