#pragma once
#include "gameplay/Level.hpp"

class CharacterBubbleNarrative;
class LevelLimitsBox;

// The world map's level script: no pause or journal through the game manager, map input,
// the map music, wider bounds once the special node is open, and the map's own camera.
class LevelMap : public Level {
    VOVIV_COMPONENT(LevelMap, Level)
public:
    AudioClip song;
    Ref<LevelLimitsBox> levelBoundGameCompleted;
    Ref<CharacterBubbleNarrative> characterBubbleNarrative;  // the boy's, spawned when he has none

    void Start() override;
    void Reset() override;
    void Fields(Archive& a) override;
};

// Keeps a piece of scenery on the camera.
class SceneMapBackground : public Component {
    VOVIV_COMPONENT(SceneMapBackground, Component)
public:
    Ref<QAVCameraController> camera;
    void Update() override;
    void Fields(Archive& a) override;
};

// Follows the main camera's x each physics step.
class MainMapSceneMove : public Component {
    VOVIV_COMPONENT(MainMapSceneMove, Component)
public:
    Transform* canv = nullptr;
    void Start() override;
    void FixedUpdate() override;
};
