/*
 * Passes the horizontal speed on every frame, to the animator as a share of maxSpeedX and to the
 * dash component as it is. A dash therefore uses the speed copied by the latest Update.
 */
#include "gameplay/VovivFloating.hpp"

#include "gameplay/VovivFloatingDash.hpp"
#include "hazards/AnimationOnce.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/Animator.hpp"

REGISTER_COMPONENT(VovivFloating);

void VovivFloating::Awake() {
    animator = GetComponent<Animator>();
    dash = GetComponentInChildren<VovivFloatingDash>();
}

void VovivFloating::Update() {
    // A speedX of 3 with a maxSpeedX of 6 aims at 0.5; maxSpeedX must not be 0.
    if (animator) animator->SetFloat("speedX", speedX / maxSpeedX, 0.1f, Time::smoothDeltaTime());
    if (dash) dash->speed = speedX;
}

void VovivFloating::Dash(int numShilouettes, float delay) {
    if (dash) dash->Dash(numShilouettes, delay);
}
