#pragma once
#include "gameplay/Level.hpp"

class CharacterGrim;
class CutScene;
class GameObject;

// The last level of stage 2: the song of the level before plays on, the reaper speaks at the
// valley's end and leaves the stage's last memo, and a warp portal takes the boy on.
class Level2f2 : public Level {
    VOVIV_COMPONENT(Level2f2, Level)
public:
    static constexpr const char* kMemo = "level2f";

    Ref<CutScene> cutSceneGrim;
    Ref<CharacterGrim> grimReaper;
    Ref<GameObject> warpPortal;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level2f2>& m) {
        m("SensorCutSceneGrimTriggered", &Level2f2::SensorCutSceneGrimTriggered);
    }

    void Start() override;
    void Reset() override;

    // In every game mode: a speed run plays the same sequence, its cut-scene ending at once.
    void SensorCutSceneGrimTriggered();
    Routine CutSceneGrimCo();
};
