#pragma once
#include "gameplay/Level.hpp"

class CutScene;

// Developer test script: at every reset the frozen boy lands and a cut-scene plays.
class LevelTestCutsceneDialogue : public Level {
    VOVIV_COMPONENT(LevelTestCutsceneDialogue, Level)
public:
    Ref<CutScene> cutScene;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<LevelTestCutsceneDialogue>& m) {
        m.Routine("CutSceneCo", &LevelTestCutsceneDialogue::CutSceneCo);
    }

    void Start() override;
    void Reset() override;
    // No per-frame step, not even the base one.
    void Update() override {}
    // Leaves the boy frozen and the camera cinematic.
    Routine CutSceneCo();
};
