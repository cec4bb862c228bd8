/*
 * Switches an effect object on for one run and off afterwards, keeping isPlaying in step with it.
 */
#include "hazards/AnimationOnce.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(AnimationOnce);

void AnimationOnce::Start() {
    // A Play made before this first start is undone here.
    isPlaying = false;
    gameObject()->SetActive(false);
}

void AnimationOnce::Play() {
    isPlaying = true;
    gameObject()->SetActive(true);
}

void AnimationOnce::StopPlay() {
    isPlaying = false;
    gameObject()->SetActive(false);
}

void AnimationOnce::AnimationEnd() { StopPlay(); }
