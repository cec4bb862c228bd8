#pragma once
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"

class AlphabetCircle;
class AudioSource;
class ObstacleData;
class OrbittingFeelings;
class Snake;
class TextMesh;

// Developer scenes that try single pieces of the game out on their own; no scene of the game's
// flow loads them.

// Lays its rings of letters out every frame.
class SceneTestAttackingAlphabets : public Component {
    VOVIV_COMPONENT(SceneTestAttackingAlphabets, Component)
public:
    std::vector<Ref<AlphabetCircle>> circles;
    void Update() override;
    void Fields(Archive& a) override;
};

// A click switches between the first two languages.
class SceneTestAutoAlign : public Component {
    VOVIV_COMPONENT(SceneTestAutoAlign, Component)
public:
    void Update() override;
};

// Holds a record for inspection.
class SceneTestData : public Component {
    VOVIV_COMPONENT(SceneTestData, Component)
public:
    std::shared_ptr<ObstacleData> obstacleData;
};

// The orbit's ellipse, tuned live.
class SceneTestOrbittingFeelings : public Component {
    VOVIV_COMPONENT(SceneTestOrbittingFeelings, Component)
public:
    Ref<OrbittingFeelings> feelings;
    float radiusX = 30, radiusY = 6;
    float orbittingFeelingsOffset = 0, orbittingFeelingsSpeed = 0;
    void Update() override;
    void Fields(Archive& a) override;
};

// A looped song under the effects pitch: a click restores it to 100 %.
class SceneTestSFXPitch : public Component {
    VOVIV_COMPONENT(SceneTestSFXPitch, Component)
public:
    float pitch = 1;
    Ref<AudioSource> audioSource;
    AudioClip song;
    Ref<TextMesh> textPitch, textSongTime;
    void Start() override;
    void Update() override;
    void Fields(Archive& a) override;
};

// Two snakes after the mouse, the second half a unit up and right at half the speed.
class SceneTestSnake : public Component {
    VOVIV_COMPONENT(SceneTestSnake, Component)
public:
    Ref<Snake> snake, snake2;
    Vector2 lastPoint{0, 0};
    void Start() override;
    void FixedUpdate() override;
    void Fields(Archive& a) override;
    // One physics step of one snake towards `target`; true when it added a position.
    static bool Follow(Snake& s, Vector2 target, float h, Vector2* added = nullptr);
};
