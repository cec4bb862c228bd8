/*
 * Builds on the base platform: Start calls Show, which enables the collider that Awake disabled,
 * and ResetAnimation restarts the animator.
 */
#include "stages/stage1-3/VigilPlatform.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/Animator.hpp"

REGISTER_COMPONENT(VigilPlatform);

void VigilPlatform::Awake() { RythmicPlatform::Awake(); }

void VigilPlatform::Start() {
    RythmicPlatform::Start();
    Show();
}

void VigilPlatform::Update() { RythmicPlatform::Update(); }

void VigilPlatform::Show() { RythmicPlatform::Show(); }

void VigilPlatform::Hide() { RythmicPlatform::Hide(); }

void VigilPlatform::ResetAnimation() {
    if (animator) {
        GameObject* go = animator->gameObject();
        go->SetActive(false);
        go->SetActive(true);
    }
    // Must follow the restart, so that isShown is set on the restarted animator.
    Show();
}
