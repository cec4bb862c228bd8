#pragma once
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"

class Animator;

// A prop that plays its "state" 1 and a sound when the player walks in, and "state" 2 when
// he walks out.
class GoodMemoryObject : public Component {
    VOVIV_COMPONENT(GoodMemoryObject, Component)
public:
    static constexpr const char* TAG_PLAYER = "Player";

    Ref<Animator> animator;  // on the same object, taken on first start
    AudioClip sfxHit;

    void Fields(Archive& a) override { a("sfxHit", sfxHit); }
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
};
