/*
 * Keeps a fence piece's picture, solid parts and dust in step with a damage counter. Reset
 * restores the intact look; DestroyBorder raises the counter and then either keeps the piece up or
 * takes it down, and ShowLook turns the counter and the type into a sprite. Whether the piece
 * stands is not stored: it is read from the active flag of the picture's object, so that object
 * has to be switched before isStanding is asked.
 */
#include "stages/stage5/BossZazovoveBorder.hpp"

#include <algorithm>

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/SpriteRenderer.hpp"

REGISTER_COMPONENT(BossZazovoveBorder);

namespace {
// An empty reference is passed over, so callers need no test for optional parts.
void SetActive(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void BossZazovoveBorder::Fields(Archive& a) {
    a("sprites", sprites)("collider", collider)("obstacle", obstacle)("particles", particles)(
        "particlesDestroyed", particlesDestroyed)("spriteRenderer", spriteRenderer)("type", type);
}

void BossZazovoveBorder::Awake() {
    state = 0;
    ShowLook();
}

bool BossZazovoveBorder::isStanding() const {
    return spriteRenderer && spriteRenderer->gameObject()->activeSelf();
}

void BossZazovoveBorder::ShowLook() {
    if (sprites.empty() || !spriteRenderer) return;
    // Type 1 at state 2 shows entry 1 * 3 + 2 = 5. A negative sum becomes entry 0, and an index
    // past the end leaves the former sprite in place.
    const size_t at = static_cast<size_t>(std::max(0, state + type * kLooks));
    if (at < sprites.size()) spriteRenderer->sprite = sprites[at];
}

void BossZazovoveBorder::Reset() {
    state = 0;
    ShowLook();
    SetActive(collider, true);
    SetActive(obstacle, true);
    if (spriteRenderer) spriteRenderer->gameObject()->SetActive(true);
    SetActive(particles, false);
    SetActive(particlesDestroyed, false);
}

void BossZazovoveBorder::DestroyBorder(int maxState) {
    // a piece without its damage parts only vanishes, and only on a bursting hit
    if (!particles || !collider || !obstacle || !spriteRenderer) {
        if (maxState <= kMaxState) return;
        SetActive(collider, false);
        SetActive(obstacle, false);
        if (spriteRenderer) spriteRenderer->gameObject()->SetActive(false);
        gameObject()->SetActive(false);
        return;
    }
    SetActive(particles, false);
    SetActive(particlesDestroyed, false);
    state = std::min(state + 1, kMaxState);
    // The size of the hit decides, not the counter: a piece already at state 2 stays up under hits
    // of 2 or less.
    if (maxState <= kMaxState) {
        SetActive(collider, true);
        SetActive(obstacle, true);
        spriteRenderer->gameObject()->SetActive(true);
    } else if (isStanding()) {
        SetActive(collider, false);
        SetActive(obstacle, false);
        spriteRenderer->gameObject()->SetActive(false);
        SetActive(particlesDestroyed, true);
    }
    ShowLook();
    // Asked after the switches above, so a piece that has just burst raises no dust.
    if (isStanding()) SetActive(particles, true);
}
