/*
 * Starts a path follower once the player is grounded and keeps its sounds in step with it. A
 * sensor or a direct call launches the start routine, which waits, enables the glider and begins
 * the looping sound. Update watches for the end of the path, then swaps the loop for the stop
 * sound. isGliderMoving links the two, and sfxGlider holds the one loop that has to be stopped.
 */
#include "stages/stage1-3/GliderSystem.hpp"

#include "gameplay/QAVGameManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/kit/RaycastController.hpp"

REGISTER_COMPONENT(GliderSystem);

void GliderSystem::StopFlightLoop() {
    if (sfxGlider) sfxGlider->Stop();
    sfxGlider = nullptr;
}

void GliderSystem::Reset() {
    // Ends a start that is still waiting for ground, which would otherwise set the glider off
    // after the reset.
    StopAllCoroutines();
    if (glider) glider->Reset();
    StopFlightLoop();
    isGliderMoving = false;
}

void GliderSystem::StartMove() { StartCoroutine(StartGliderCo()); }

void GliderSystem::SensorGliderTriggered() {
    if (!isGliderMoving) StartCoroutine(StartGliderCo());
}

Routine GliderSystem::StartGliderCo() {
    while (true) {
        QAVGameManager* gm = QAVGameManager::InstanceQAV();
        VovivCharacter* player = gm ? gm->PlayerQAV() : nullptr;
        // Without a player or controller there is nothing to wait for, and the glider starts right
        // away.
        if (!player || !player->controller() || player->controller()->IsGrounded()) break;
        co_await WaitForFixedUpdate{};
    }
    isGliderMoving = true;
    if (glider) glider->isEnabled = true;
    Trace::Event("glider").Str("object", gameObject()->Path()).Str("state", "started");
    SoundManager* sm = SoundManager::Instance();
    if (sfxGliderStartAudio) sm->Play(sfxGliderStartAudio);
    if (sfxGliderAudio) {
        // Pitch is proportional to speed: at 9 it is 9 / 6 = 1.5. It is read once, when the loop
        // starts.
        const float pitch = glider ? glider->Speed / kNormalPitchSpeed : 1.f;
        // a trigger that came while an earlier start still waited for ground must not
        // leave that start's loop playing unowned
        StopFlightLoop();
        sfxGlider = sm->Play(sfxGliderAudio, true, 0, sm->EffectsVolume(), pitch, gameObject());
    }
    co_await NextFrame{};
}

void GliderSystem::Update() {
    if (!isGliderMoving || !glider || !glider->isFinished) return;
    StopFlightLoop();
    if (sfxGliderStopAudio)
        SoundManager::Instance()->Play(sfxGliderStopAudio, false, 0, SoundManager::kDefault, SoundManager::kDefault,
                                       gameObject());
    // Clearing the flag makes the ending run once and lets the sensor start the glider again.
    isGliderMoving = false;
    Trace::Event("glider").Str("object", gameObject()->Path()).Str("state", "finished");
}

void GliderSystem::OnDestroy() { StopFlightLoop(); }
