#pragma once
#include <string>
#include <vector>

#include "hazards/Obstacle.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/ParticleSystem.hpp"

// Drops its collider part, faster and faster, onto the height of its fallen object, then swaps
// the part for that object with dust, a shake and a sound. Authored speeds are negative: the
// level's y axis points up.
class FallingObstacle : public Obstacle {
    VOVIV_COMPONENT(FallingObstacle, Obstacle)
public:
    Ref<GameObject> fallenObject;  // the child "fallen_object" when not set
    std::vector<Ref<ParticleSystem>> particles;
    float fallingSpeed = 20;
    float delayBeforeFalling = 0;
    float fallingRotationSpeedMin = 0, fallingRotationSpeedMax = 0;
    std::vector<Ref<GameObject>> hiddenObjectsOnFalling;
    float shakeIntensity = 0, shakeDuration = 0;
    std::string SFXFalling, SFXFallen;
    AudioClip SFXFallingClip, SFXFallenClip;
    bool isAudioTiedObject = false;
    Vector2 _fallenObjectInitialPosition;
    Vector3 _fallenObjectInitialEulerAngles;
    Vector2 _initialPosition;
    Vector3 _initialEulerAngles;
    Ref<AudioSource> audioSource;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<FallingObstacle>& m) { m.Routine("Falling", &FallingObstacle::Falling); }

    void Awake() override;
    void Start() override;
    void Reset() override;
    void SensorTriggered() override;
    Routine Falling();

private:
    void TakeStartPose();
    bool poseTaken_ = false;
};
