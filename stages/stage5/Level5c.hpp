#pragma once
#include <vector>

#include "gameplay/Level.hpp"
#include "platform/audio/AudioClip.hpp"

class Animator;
class CharacterGrim;
class CutScene;
class GameObject;
class VovivPowerUpFly;

// The stalagmite caves where the boy gains wings: the reaper's opening, the fly power-up lifting
// him two units, then flapping play with its hint and a second reaper cut-scene halfway. The
// stalagmite sensors stay off while the opening plays.
class Level5c : public Level {
    VOVIV_COMPONENT(Level5c, Level)
public:
    static constexpr const char* kMemoPowerUp = "level5c1";
    static constexpr const char* kMemoGrim = "level5c2";

    Ref<CutScene> cutSceneGrim0;
    Ref<CharacterGrim> grimReaper0;
    Ref<CutScene> cutSceneGrim1;
    Ref<CharacterGrim> grimReaper1;
    Ref<GameObject> vovivPowerUp;
    Ref<Animator> vovivPowerUpAnimator;
    Ref<VovivPowerUpFly> vovivPowerUpFly;
    std::vector<Ref<GameObject>> sensorStalagmits;
    AudioClip bgm;
    bool isFirstTimeCutscene = true;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level5c>& m) {
        m("SensorCutSceneGrim1Triggered", &Level5c::SensorCutSceneGrim1Triggered);
        m.Routine("ShowGUIControlCo", &Level5c::ShowGUIControlCo);
    }

    void Awake() override;
    void Start() override;
    void Reset() override;

    void SensorCutSceneGrim1Triggered();

    Routine StartAnimationCo();
    Routine CutSceneGrim1Co();
    Routine ShowGUIControlCo();

private:
    void SetStalagmiteSensorsActive(bool on);
};
