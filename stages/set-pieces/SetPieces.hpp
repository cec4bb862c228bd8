#pragma once
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

class Animator;

// One of the boy's feelings on the orbit: its front half is drawn before him, its back half
// behind; the cut-scene look shows the front opaque, the play look lets it through a little.
class Feeling : public Component {
    VOVIV_COMPONENT(Feeling, Component)
public:
    Ref<GameObject> front, back;
    Ref<Animator> animator;

    void Fields(Archive& a) override;
    void ToCutsceneMode();
    void ToGameMode();
};

// The feelings circling a flat ellipse round the object (the camera's centre in play): larger
// and in front on the lower half, smaller and behind on the upper one, with a sound as each
// crosses to the back and to the front.
class OrbittingFeelings : public Component {
    VOVIV_COMPONENT(OrbittingFeelings, Component)
public:
    float offset = 0;  // degrees added to the orbit angle
    float radiusX = 30, radiusY = 6;
    float angularSpeed = 80;  // degrees a second while orbitting
    float maxScale = 1.2f, minScale = 0.9f;  // at the front-most and the back-most point
    float rotationAngle = 0;  // [0, 360)
    std::vector<Ref<Feeling>> feelings;
    std::vector<float> feelingsAngularOffset;  // each figure's angle behind the orbit's
    std::vector<bool> sfxFlags;                // armed before a crossing, one a figure
    AudioClip sfxOrbitBack, sfxOrbitFront;
    bool isOrbitting = false;
    float x = 0, y = 0, scale = 0, rotation = 0, sfxOffset = 0;
    std::vector<float> feelingsRotation;

    void Fields(Archive& a) override;
    // Its first start stops the orbit: it comes before the level's, whose reset may start it.
    int ExecutionOrder() const override { return -200; }
    void Start() override;
    void FixedUpdate() override;
    void UpdateView();
    void StartOrbitting();
    void StopOrbitting() { isOrbitting = false; }
    void StopOrbitting(float) {}
    void ToCutsceneMode();
    void ToGameMode();
};
