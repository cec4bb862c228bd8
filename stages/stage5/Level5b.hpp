/*
 * Declares a level made of message handlers, scene routines and the few flags they share. Trigger
 * objects reach the handlers by name through DeclareMessages, and the numbered monologue sensors
 * all lead to StartMonolog with a fixed index. The longer scenes are routines, which set
 * isCinematic and isCinematicSong for Update to read each frame.
 */
#pragma once
#include <string>
#include <vector>

#include "gameplay/Level.hpp"
#include "platform/audio/AudioClip.hpp"

class CharacterGrim;
class CutScene;
class LevelLimitsBox;

// Stage 5's limping walk down the empty road: three monologues during which the boy walks by
// himself, a reaper cut-scene, and then the level's song while he walks on, slower, to the end.
// The song is left playing when the scene ends.
class Level5b : public Level {
    VOVIV_COMPONENT(Level5b, Level)
public:
    static constexpr const char* kMemo = "level5b";
    // Negative because the limping mode turns the input round, so he walks the positive way at 0.8
    // of a full input.
    static constexpr float kMonologueWalk = -0.8f;
    static constexpr float kSongWalk = -0.6f;

    // Seconds, waited in addition to startFaderDuration before the opening scene goes on.
    float vovivRaiseDuration = 2.5f;
    Ref<LevelLimitsBox> levelBound1;
    Ref<LevelLimitsBox> levelBound2;
    // Cleared at the end of the opening scene; later resets at the start then give only the remark
    // and the hint.
    bool isFirstTimeCutscene = true;
    bool isCinematic = false;
    // Outranks isCinematic in Update, so the song's pace applies when both are set.
    bool isCinematicSong = false;
    // Dialogue keys, three to a monologue: 0 to 2, 3 to 5 and 6 to 8 for the three start sensors.
    std::vector<std::string> vovivRaving;
    Ref<CutScene> cutSceneGrim;
    Ref<CharacterGrim> grimReaper;
    AudioClip bgm;
    AudioClip ost;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level5b>& m) {
        // Senders use these strings, so a renamed method has to keep its string or its sender must
        // change too.
        m("SensorMonologStart0Touched", &Level5b::SensorMonologStart0Touched)(
            "SensorMonologStart1Touched", &Level5b::SensorMonologStart1Touched)(
            "SensorMonologStart2Touched", &Level5b::SensorMonologStart2Touched)(
            "SensorMonologEndTouched", &Level5b::SensorMonologEndTouched)(
            "SensorMonologSpeechlessTouched", &Level5b::SensorMonologSpeechlessTouched)(
            "SensorChangeLevelBound1Touched", &Level5b::SensorChangeLevelBound1Touched)(
            "SensorChangeLevelBound2Touched", &Level5b::SensorChangeLevelBound2Touched)(
            "StartMonolog", &Level5b::StartMonolog)("EndMonolog", &Level5b::EndMonolog)(
            "StartCinematic", &Level5b::StartCinematic);
    }

    void Awake() override;
    void Start() override;
    void Reset() override;
    void Update() override;

    // Counts from 0. An index with no keys in vovivRaving still starts the walk and the freeze,
    // only without speech.
    void StartMonolog(int index);
    void EndMonolog();
    void StartCinematic();

    void SensorMonologStart0Touched() { StartMonolog(0); }
    void SensorMonologStart1Touched() { StartMonolog(1); }
    void SensorMonologStart2Touched() { StartMonolog(2); }
    void SensorMonologEndTouched() { EndMonolog(); }
    void SensorMonologSpeechlessTouched();
    void SensorChangeLevelBound1Touched();
    void SensorChangeLevelBound2Touched();

    Routine StartAnimationCo();
    Routine ShowGUIControlCo();
    Routine MonologStartCo(int index);
    Routine CutSceneGrimCo();
};
