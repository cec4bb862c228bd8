/*
 * Runs a pooled cloud through its cycle: Show places it, makes it solid and tweens it upward, and
 * Hide starts a routine that drops its colliders at once and recycles the object later. Both ends
 * of the cycle meet in the named routine "HideCo", which Show has to cancel.
 */
#include "stages/stage1-3/CloudPlatform.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/tween/NamedTween.hpp"

REGISTER_COMPONENT(CloudPlatform);

namespace {
constexpr const char* kDisperse = "disperse";
}

void CloudPlatform::SetSolid(bool solid) {
    for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>(true)) c->SetEnabled(solid);
}

void CloudPlatform::Show(float positionX, float positionY_) {
    if (Animator* animator = GetComponentInChildren<Animator>(true)) animator->SetBool(kDisperse, false);
    if (particle) particle->Emit(kPuff);
    positionY = positionY_;
    // The cloud starts kRise below its target: for a height of 5 it appears at 3 and climbs to 5
    // in 1.5 s.
    transform().SetPosition(Vector3{positionX, positionY - kRise, 0});
    // A hide still waiting from before would otherwise recycle the cloud while it is in use again.
    StopCoroutine("HideCo");
    SetSolid(true);
    const float z = transform().position().z;
    NamedTween::MoveTo(gameObject(), {{"position", Vector3{positionX, positionY, z}}, {"time", kRiseTime}});
}

void CloudPlatform::Hide() { StartCoroutine("HideCo", HideCo()); }

Routine CloudPlatform::HideCo() {
    if (Animator* animator = GetComponentInChildren<Animator>(true)) animator->SetBool(kDisperse, true);
    // a dispersing cloud holds nobody
    SetSolid(false);
    // The object stays active through this wait so that the disperse animation can be seen.
    co_await WaitForSeconds{kDisperseTime};
    ObjectPool::Recycle(gameObject());
}
