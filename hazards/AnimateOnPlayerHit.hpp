#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"

class Animator;

// Holds its animator's "isHit" true while the player touches it.
class AnimateOnPlayerHit : public Component {
    VOVIV_COMPONENT(AnimateOnPlayerHit, Component)
public:
    Ref<Animator> animator;  // when not set, the first on the object or its children

    void Fields(Archive& a) override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
};
