#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/kit/IRespawnListener.hpp"

// A foreground piece that turns see-through while the player is behind it.
class FadeOnPlayerBehindBehaviour : public Component, public IRespawnListener {
    VOVIV_COMPONENT(FadeOnPlayerBehindBehaviour, Component)
public:
    static constexpr const char* kFadeName = "fade";  // shared by every fade of these pieces

    float alphaOnFade = 0.5f;

    void Fields(Archive& a) override { a("alphaOnFade", alphaOnFade); }
    void Start() override;
    void Reset();
    void onPlayerRespawnInThisCheckpoint(CheckPointBase* checkpoint, CharacterBehaviour* player) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

private:
    void Fade(float alpha, float time);
};
