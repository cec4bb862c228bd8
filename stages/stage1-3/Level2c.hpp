#pragma once
#include "gameplay/Level.hpp"
#include "hazards/MovingObstacle.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/render/Animator.hpp"

class CharacterGrim;
class CutScene;

// The third level of stage 2: an old man's mummy talks to the boy from its upright coffin in two
// scenes and opens the coffin between them; further on the reaper leaves the level's memo.
class Level2c : public Level {
    VOVIV_COMPONENT(Level2c, Level)
public:
    static constexpr const char* kMemo = "level2c";
    static constexpr const char* kOpenParameter = "isOpen";

    Ref<MovingObstacle> grind1a;
    Ref<MovingObstacle> grind1b;
    AudioClip sfxCoffinMummy;
    Ref<CutScene> cutSceneOldMan;
    Ref<CutScene> cutSceneOldMan2;
    Ref<CutScene> cutSceneGrim;
    bool isFirstCutSceneGrim = true;
    Ref<CharacterGrim> grimReaper;
    Ref<GameObject> oldManMummy;
    Ref<Animator> oldManMummyAnimator;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level2c>& m) {
        m("SensorCutSceneOldManTriggered", &Level2c::SensorCutSceneOldManTriggered)(
            "SensorCutSceneGrimTriggered", &Level2c::SensorCutSceneGrimTriggered)(
            "CutSceneOldManComplete", &Level2c::CutSceneOldManComplete);
    }

    void Awake() override;
    void Start() override;
    void Reset() override;

    void SensorCutSceneOldManTriggered();
    void SensorCutSceneGrimTriggered();
    void OnCutSceneOldManStop(CutScene*) {}
    void CutSceneOldManComplete();
    // Not wired to the second grinder: the scene keeps both grinders.
    void Grind1b_Triggered(Obstacle* obstacle);

    Routine CutSceneOldManCo();
    Routine CutSceneGrimCo();

private:
    void OpenCoffin();
};
