/*
 * Runs up to three endless routines on a face box: rocking, drifting and playing random clips.
 * OnEnable starts those that the flags and the clip list ask for, and OnDisable stops them by the
 * same names. Awake records the home position and the source's volume, and later steps work from
 * these records rather than from current values, so neither the drift nor the volume scaling
 * builds up.
 */
#include "stages/stage5/FaceboxFloat.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/audio/AudioSource.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/tween/Tween.hpp"

REGISTER_COMPONENT(FaceboxFloat);

void FaceboxFloat::Fields(Archive& a) {
    a("isMoving", isMoving)("isRotating", isRotating)("audioLoop", audioLoop)("audios", audios)("delayMin", delayMin)(
        "delayMax", delayMax)("audioSource", audioSource);
}

void FaceboxFloat::Awake() {
    if (audioSource) initialVolume = audioSource->volume();
    const Vector3 p = transform().position();
    initialPosiiton = Vector2(p.x, p.y);
}

void FaceboxFloat::Start() {
    if (audioSource && SoundManager::Instance())
        audioSource->SetVolume(initialVolume * SoundManager::Instance()->EffectsVolume());
}

void FaceboxFloat::OnEnable() {
    if (isRotating) StartCoroutine("RotatingCo", RotatingCo());
    if (isMoving) StartCoroutine("MovingCo", MovingCo());
    if (!audios.empty()) StartCoroutine("AudioCo", AudioCo());
}

void FaceboxFloat::OnDisable() {
    StopCoroutine("RotatingCo");
    StopCoroutine("MovingCo");
    StopCoroutine("AudioCo");
    // Stopping the routines does not end the tweens they began, so those are killed separately.
    Tween::Kill(gameObject());
}

float FaceboxFloat::SwingTarget(float z, float d) {
    // An upright box has no side to swing back from, so chance picks one.
    if (std::fabs(z) < std::numeric_limits<float>::epsilon()) return Random::value() < 0.5f ? d : -d;
    // Above 180 the box leans to the negative side. With d = 3, an angle of 357 swings to 3 and an
    // angle of 3 swings to -3, so it crosses upright each time.
    return z > 180 ? d : -d;
}

Routine FaceboxFloat::RotatingCo() {
    for (;;) {
        const float d = Random::Range(2.f, 4.f);
        float z = std::fmod(transform().eulerAngles().z, 360.f);
        // fmod keeps the sign of its input; -3 becomes 357, the range SwingTarget expects.
        if (z < 0) z += 360;
        const Vector3 e = transform().eulerAngles();
        // The one draw is both the angle in degrees and the time in seconds, so wider swings take
        // longer, and the wait below matches the tween.
        Tween::Rotate(gameObject(), Vector3(e.x, e.y, SwingTarget(z, d)), d);
        co_await WaitForSeconds{d};
    }
}

Routine FaceboxFloat::MovingCo() {
    for (;;) {
        const float d = Random::Range(1.5f, 3.f);
        const float theta = Random::Range(0.f, 2 * 3.14159265358979f);
        // A point on a circle around home whose radius is a tenth of the duration: a drift of 2
        // seconds ends 0.2 units from home.
        const Vector2 to = initialPosiiton + Vector2(d * 0.1f * std::sin(theta), d * 0.1f * std::cos(theta));
        Tween::Move(gameObject(), Vector3(to.x, to.y, 0), d);
        co_await WaitForSeconds{d};
    }
}

Routine FaceboxFloat::AudioCo() {
    for (;;) {
        co_await WaitForSeconds{Random::Range(delayMin, delayMax)};
        // The list may have been emptied during the wait, and then there is nothing to pick from.
        if (audios.empty()) co_return;
        const AudioClip& clip = audios[Random::Range(0, static_cast<int>(audios.size()))];
        if (SoundManager* s = SoundManager::Instance())
            s->PlayOn(audioSource.get(), clip, false, 0, initialVolume * s->EffectsVolume());
        // The next delay begins a second before the clip ends: a clip of 5 seconds waits 4, and
        // one shorter than a second waits 0.
        co_await WaitForSeconds{std::max(0.f, clip.length() - 1)};
    }
}
