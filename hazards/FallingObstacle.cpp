/*
 * Plays a fall as a coroutine: wait, lower the part frame by frame, then swap it for the fallen
 * object. Awake and TakeStartPose record where both objects stand, and the fall and Reset work
 * from those records. SensorTriggered starts the routine; Reset stops it and restores the part,
 * the fallen object and the hidden objects, so it can run at any point of a fall. The recorded
 * start pose must therefore be taken before the part first moves.
 */
#include "hazards/FallingObstacle.hpp"

#include <cmath>

#include "hazards/ObstacleBloodSplatBehaviour.hpp"
#include "hazards/ObstacleEffects.hpp"
#include "hazards/ObstacleObject.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "state/Globals.hpp"

REGISTER_COMPONENT(FallingObstacle);

void FallingObstacle::Fields(Archive& a) {
    Obstacle::Fields(a);
    a("fallenObject", fallenObject)("particles", particles)("fallingSpeed", fallingSpeed)(
        "delayBeforeFalling", delayBeforeFalling)("fallingRotationSpeedMin", fallingRotationSpeedMin)(
        "fallingRotationSpeedMax", fallingRotationSpeedMax)("hiddenObjectsOnFalling", hiddenObjectsOnFalling)(
        "shakeIntensity", shakeIntensity)("shakeDuration", shakeDuration)("SFXFalling", SFXFalling)(
        "SFXFallen", SFXFallen)("SFXFallingClip", SFXFallingClip)("SFXFallenClip", SFXFallenClip)(
        "isAudioTiedObject", isAudioTiedObject)("audioSource", audioSource);
}

void FallingObstacle::Awake() {
    if (!fallenObject)
        if (Transform* child = transform().Find("fallen_object")) fallenObject = child->gameObject();
    if (!fallenObject) {
        Debug::LogError(Describe() + ": no fallen object (field fallenObject or a child \"fallen_object\"), "
                                     "the obstacle is disabled");
        SetEnabled(false);
        return;
    }
    _fallenObjectInitialPosition = fallenObject->transform().position();
    _fallenObjectInitialEulerAngles = fallenObject->transform().eulerAngles();
    // Written as a negation so that NaN is reported as well as zero and positive speeds.
    if (!(fallingSpeed < 0))
        Debug::LogWarning(Describe() + ": fallingSpeed " + std::to_string(fallingSpeed) +
                          " is not negative, the part does not fall");
    TakeStartPose();
}

void FallingObstacle::TakeStartPose() {
    // The pose is taken once. Taking it again after a fall would make the landing place the new
    // start.
    if (poseTaken_) return;
    if (!obstacleObject) obstacleObject = GetComponentInChildren<ObstacleObject>();
    if (!obstacleObject) return;  // children not active yet: the first start takes it
    poseTaken_ = true;
    if (particles.empty())
        for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>()) particles.push_back(p);
    _initialPosition = obstacleObject->transform().position();
    _initialEulerAngles = obstacleObject->transform().eulerAngles();
}

void FallingObstacle::Start() {
    if (fallenObject) TakeStartPose();
    Reset();
}

void FallingObstacle::Reset() {
    GameObject* go = gameObject();
    if (!go || go->isDestroyPending()) return;
    // Read before the base reset, so that a reset is traced just for an obstacle that had been
    // triggered.
    const bool moved = isTriggered;
    Obstacle::Reset();
    if (moved) ObstacleEffects::TraceReset(*this);
    if (audioSource) audioSource->Stop();
    // The fall has to stop before the part is put back, or the routine would go on lowering it
    // from the restored position.
    StopCoroutine("Falling");
    if (fallenObject) fallenObject->SetActive(false);
    if (obstacleObject) {
        GameObject* part = obstacleObject->gameObject();
        part->SetActive(true);
        part->transform().SetPosition(Vector3{_initialPosition.x, _initialPosition.y, 0});
        part->transform().SetEulerAngles(_initialEulerAngles);
    }
    for (auto& hidden : hiddenObjectsOnFalling)
        if (hidden) hidden->SetActive(true);
}

void FallingObstacle::SensorTriggered() {
    // Covers the obstacle that Awake disabled for want of a fallen object.
    if (!fallenObject || !enabled()) return;
    if ((Globals::isNarrativeModeRun() && isNotTriggeredInNarrativeMode) || isTriggered) return;
    Obstacle::SensorTriggered();
    // The base method decides whether the trigger takes effect; if the flag is still off, no fall
    // starts.
    if (!isTriggered) return;
    ObstacleEffects::TraceTriggered(*this);
    StartCoroutine("Falling", Falling());
}

Routine FallingObstacle::Falling() {
    co_await WaitForSeconds{delayBeforeFalling};
    // Either object may have gone during the wait, so both are tested again after it.
    if (!obstacleObject || !fallenObject) co_return;
    GameObject* part = obstacleObject->gameObject();
    audioSource = ObstacleEffects::PlaySound(SFXFallingClip, SFXFalling, isAudioTiedObject ? part : nullptr);
    for (auto& hidden : hiddenObjectsOnFalling)
        if (hidden) hidden->SetActive(false);

    fallenObject->transform().SetPosition(Vector3{_fallenObjectInitialPosition.x, _fallenObjectInitialPosition.y, 0});
    const float h = fallenObject->transform().position().y;
    float v = fallingSpeed;
    // Drawn once per fall, so the part spins at a constant rate all the way down.
    const float w = Random::Range(fallingRotationSpeedMin, fallingRotationSpeedMax);
    const float startY = _initialPosition.y;
    // A part already at or below the landing height skips the loop and lands at once.
    while (obstacleObject && obstacleObject->transform().position().y > h) {
        Transform& t = obstacleObject->transform();
        const float dt = Time::deltaTime();
        const float y = t.position().y;
        // Share of the drop already covered. From startY 10 to h 2, a part at y 4 gives 1 - (-2 /
        // -8) = 0.75, so x is three quarters of the way to the fallen object's.
        const float fraction = Mathf::Clamp01(1 - (h - y) / (h - startY));
        const float x = Mathf::Lerp(_initialPosition.x, _fallenObjectInitialPosition.x, fraction);
        // Held at h, so a long frame cannot carry the part below the landing height; reaching h
        // also ends the loop.
        t.SetPosition(Vector3{x, std::max(y + v * dt, h), 0});
        // A part with a spin turns freely; one without is turned gradually from its start angle to
        // the fallen object's.
        if (std::fabs(w) > 0)
            t.localEulerAngles += Vector3{0, 0, w * dt};
        else
            t.SetEulerAngles(Vector3{0, 0,
                                     ObstacleEffects::LerpAngle(_initialEulerAngles.z,
                                                                _fallenObjectInitialEulerAngles.z, fraction)});
        // The speed grows by half of fallingSpeed per second: starting at -20, it is about -30
        // after one second.
        v += fallingSpeed * 0.5f * dt;
        co_await NextFrame{};
    }
    if (!obstacleObject || !fallenObject) co_return;
    part = obstacleObject->gameObject();

    audioSource = ObstacleEffects::PlaySound(SFXFallenClip, SFXFallen);
    ObstacleEffects::ShakeCamera(shakeIntensity, shakeDuration);
    // A spinning part can land at any angle, so the fallen object takes over its pose and the swap
    // shows no jump.
    if (fallingRotationSpeedMin != 0 || fallingRotationSpeedMax != 0) {
        fallenObject->transform().SetEulerAngles(part->transform().eulerAngles());
        fallenObject->transform().SetPosition(part->transform().position());
    }
    for (auto& p : particles)
        if (p) p->Emit(80);
    // The splat component sits on the part, which is about to be switched off, so it is given the
    // fallen object as parent first.
    if (auto* splat = part->GetComponent<ObstacleBloodSplatBehaviour>())
        splat->SetSplatParent(&fallenObject->transform(), true);
    fallenObject->SetActive(true);
    part->SetActive(false);
}
