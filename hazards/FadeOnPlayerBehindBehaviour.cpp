/*
 * Fades the object to alphaOnFade when the player enters its trigger and back to opaque when he
 * leaves. Start and the respawn callback use Reset, which runs the same fade to opaque in a
 * hundredth of a second.
 */
#include "hazards/FadeOnPlayerBehindBehaviour.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/tween/NamedTween.hpp"

REGISTER_COMPONENT(FadeOnPlayerBehindBehaviour);

namespace {
// Asks for both the tag and a character component, so a tagged collider whose object lacks the
// component starts no fade.
bool IsPlayer(Collider2D* other) {
    return other && other->gameObject()->CompareTag("Player") && other->gameObject()->GetComponent<CharacterBehaviour>();
}
}  // namespace

void FadeOnPlayerBehindBehaviour::Start() { Reset(); }

void FadeOnPlayerBehindBehaviour::onPlayerRespawnInThisCheckpoint(CheckPointBase*, CharacterBehaviour*) {
    if (!gameObject() || isDestroyPending() || gameObject()->isDestroyPending()) return;
    Reset();
}

void FadeOnPlayerBehindBehaviour::Reset() {
    // An inactive object gets no fade and keeps the alpha it had.
    if (gameObject() && gameObject()->activeInHierarchy()) Fade(1, 0.01f);
}

void FadeOnPlayerBehindBehaviour::OnTriggerEnter2D(Collider2D* other) {
    if (IsPlayer(other)) Fade(alphaOnFade, 0.3f);
}

void FadeOnPlayerBehindBehaviour::OnTriggerExit2D(Collider2D* other) {
    if (IsPlayer(other)) Fade(1, 0.3f);
}

// A new fade replaces the one running, so a quick walk through ends opaque.
void FadeOnPlayerBehindBehaviour::Fade(float alpha, float time) {
    NamedTween::FadeTo(gameObject(), {{"name", std::string(kFadeName)}, {"alpha", alpha}, {"time", time}});
}
