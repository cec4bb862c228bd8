#pragma once
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

class AudioSource;

// Makes a face box drift around where it was made, rock across upright and murmur now and
// then, for as long as it is enabled.
class FaceboxFloat : public Component {
    VOVIV_COMPONENT(FaceboxFloat, Component)
public:
    bool isMoving = true;
    bool isRotating = true;
    AudioClip audioLoop;  // played by the box's own source as the scene sets it
    std::vector<AudioClip> audios;
    float delayMin = 0, delayMax = 0;
    Ref<AudioSource> audioSource;
    float initialVolume = 1;
    Vector2 initialPosiiton;

    void Fields(Archive& a) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // The next swing's target angle for a box at world z angle `z` (0 to 360), `d` degrees.
    static float SwingTarget(float z, float d);

    Routine RotatingCo();
    Routine MovingCo();
    Routine AudioCo();
};
