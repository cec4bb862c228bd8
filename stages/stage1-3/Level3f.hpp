#pragma once
#include <vector>

#include "gameplay/Level.hpp"
#include "platform/audio/AudioClip.hpp"

class CutScene;
class GliderSystem;

// A level of stage 3 crossed on gliders: the camera trembles gently for as long as the boy
// rides a moving glider, and a Jite talks to him in two conversations.
class Level3f : public Level {
    VOVIV_COMPONENT(Level3f, Level)
public:
    std::vector<Ref<GliderSystem>> gliders;
    AudioClip bgm;
    Ref<CutScene> cutSceneJite;
    Ref<CutScene> cutSceneJite2;
    bool isPlayerOnGlider = false;   // in the previous frame
    bool _isPlayerOnGlider = false;  // in this frame

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level3f>& m) {
        m("SensorCutsceneJiteTriggered", &Level3f::SensorCutsceneJiteTriggered);
    }

    void Start() override;
    void Update() override;

    void SensorCutsceneJiteTriggered();

    Routine CutSceneJiteCo();
};
