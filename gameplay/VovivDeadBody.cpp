/*
 * Shows one pose of a dead body and plays the particles that go with it. SetActive lets the base
 * class switch the object and its physics first, then has ShowDie pick a random pose. Poses and
 * particles are paired by index.
 */
#include "gameplay/VovivDeadBody.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(VovivDeadBody);

void VovivDeadBody::Awake() {
    Super::Awake();
    // Adding 1 to i, rather than taking 1 from the unsigned size, keeps an empty list from
    // wrapping round.
    for (size_t i = 0; i + 1 < particles.size(); ++i)
        if (particles[i]) particles[i]->Pause();
}

void VovivDeadBody::SetActive(bool isActive) {
    Super::SetActive(isActive);
    if (isActive) ShowDie(-1);
}

void VovivDeadBody::ShowDie(int charIndex) {
    const int poses = static_cast<int>(chars.size());
    // With no poses the index stays -1, and the loop below matches nothing.
    if (charIndex == -1 && poses > 0) charIndex = Random::Range(0, poses);
    // The last particle system is never played or paused here.
    const int lastPlayable = static_cast<int>(particles.size()) - 1;
    for (int i = 0; i < poses; ++i) {
        const bool chosen = i == charIndex;
        if (chars[i]) chars[i]->SetActive(chosen);
        if (i < lastPlayable && particles[i]) {
            if (chosen)
                particles[i]->Play();
            else
                particles[i]->Pause();
        }
    }
}
