#include "hazards/RandomAnimation.hpp"

#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/Animator.hpp"

REGISTER_COMPONENT(RandomAnimation);

// The animator sits before this component on the object, so its own restart comes first.
void RandomAnimation::OnEnable() {
    Animator* animator = GetComponent<Animator>();
    if (!animator || !animator->hasController()) return;
    AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    animator->Play(state.fullPathHash, 0, Random::Range(0.f, 1.f));
}
