#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/kit/IRespawnListener.hpp"

class Animator;
class Obstacle;

// A frog whose face turns aggressive once one of its tongues strikes.
class FrogEmo : public Component, public IRespawnListener {
    VOVIV_COMPONENT(FrogEmo, Component)
public:
    Ref<Animator> animator;  // on the same object, taken on first start
    Ref<Obstacle> leftTongue, rightTongue;

    void Fields(Archive& a) override;
    void Start() override;
    void Update() override;
    void onPlayerRespawnInThisCheckpoint(CheckPointBase* checkpoint, CharacterBehaviour* player) override;
};
