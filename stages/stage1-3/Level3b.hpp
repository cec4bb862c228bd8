#pragma once
#include "gameplay/Level.hpp"
#include "platform/audio/AudioClip.hpp"

class CharacterGrim;
class CutScene;
class GameObject;

// The second level of stage 3, in the potong grove: a tree shoots into the sky like a rocket
// once per scene load, and the reaper meets the boy in two chained cut-scenes that leave the
// level's memo.
class Level3b : public Level {
    VOVIV_COMPONENT(Level3b, Level)
public:
    static constexpr const char* kMemo = "level3b";
    static constexpr float kTreeFlightY = 15;
    static constexpr float kTreeFlightTime = 5;

    AudioClip bgm;
    Ref<GameObject> originalPotongTree;
    Ref<GameObject> flyingPotongTree;
    AudioClip sfxRocketTree;
    Ref<CutScene> cutSceneGrimA;
    Ref<CutScene> cutSceneGrimB;
    Ref<CharacterGrim> grimReaper;
    // Set once the tree has flown; never cleared, so the tree is gone for the scene.
    bool isFlyingPotongTreeTriggered = false;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level3b>& m) {
        m("SensorFlyingPotongTreeTriggered", &Level3b::SensorFlyingPotongTreeTriggered)(
            "SensorCutsceneGrimTriggered", &Level3b::SensorCutsceneGrimTriggered);
    }

    void Start() override;
    void Reset() override;

    void SensorFlyingPotongTreeTriggered();
    void SensorCutsceneGrimTriggered();

    Routine FlyingPotongTreeCo();
    Routine CutSceneGrimCo();
};
