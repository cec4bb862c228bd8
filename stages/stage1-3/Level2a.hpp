#pragma once
#include "gameplay/Level.hpp"
#include "platform/audio/AudioClip.hpp"

class CharacterGrim;
class CutScene;

// The first level of stage 2: the boy gets up in the desert, wonders at two hands in the sand,
// hears a mystic ambience from the gate on, and meets the reaper, who leaves the level's memo.
class Level2a : public Level {
    VOVIV_COMPONENT(Level2a, Level)
public:
    static constexpr const char* kMemo = "level2a";

    AudioClip bgm;
    AudioClip ambienceMystic;
    Ref<CutScene> cutSceneGrim;
    Ref<CharacterGrim> grimReaper;
    bool isFirstTimeCutscene = true;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level2a>& m) {
        m("SensorDialogueHandTriggered", &Level2a::SensorDialogueHandTriggered)(
            "SensorDialogueHand2Triggered", &Level2a::SensorDialogueHand2Triggered)(
            "SensorCutSceneGrimTriggered", &Level2a::SensorCutSceneGrimTriggered)(
            "SensorGateTriggered", &Level2a::SensorGateTriggered);
    }

    void Awake() override;
    void Reset() override;

    void SensorDialogueHandTriggered();
    void SensorDialogueHand2Triggered();
    void SensorCutSceneGrimTriggered();
    void SensorGateTriggered();

    Routine StartAnimationCo();
    Routine CutSceneGrimCo();
};
