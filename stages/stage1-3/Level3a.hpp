#pragma once
#include "gameplay/Level.hpp"
#include "platform/audio/AudioClip.hpp"

class CutScene;

// The first level of stage 3, at the jungle's edge: besides its music it plays two cut-scenes
// in which the boy meets the Jite, each started by a sensor of the scene.
class Level3a : public Level {
    VOVIV_COMPONENT(Level3a, Level)
public:
    AudioClip bgm;
    Ref<CutScene> cutSceneJite;
    Ref<CutScene> cutSceneJite2;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level3a>& m) {
        m("SensorCutsceneJiteTriggered", &Level3a::SensorCutsceneJiteTriggered)(
            "SensorCutsceneJite2Triggered", &Level3a::SensorCutsceneJite2Triggered);
    }

    void Start() override;

    void SensorCutsceneJiteTriggered();
    void SensorCutsceneJite2Triggered();

    Routine CutSceneJiteCo();
    Routine CutSceneJite2Co();

private:
    Routine JiteCo(CutScene* cutScene, Vector3 lookAhead);
};
