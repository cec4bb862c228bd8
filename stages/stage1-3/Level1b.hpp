#pragma once
#include "gameplay/Level.hpp"
#include "platform/audio/AudioClip.hpp"

// The sinking level of stage 1: the living boy is pushed steadily down, and every life starts
// with the horizontal control hint.
class Level1b : public Level {
    VOVIV_COMPONENT(Level1b, Level)
public:
    static constexpr float kPushSpeed = 0.8f;  // units per second of scaled time

    AudioClip bgm;
    AudioClip sfxFinish;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level1b>& m) {
        m("SensorFinishTriggered", &Level1b::SensorFinishTriggered);
    }

    void Reset() override;
    // Replaces the base step: no sequential obstacles here.
    void Update() override;
    void SensorFinishTriggered();

private:
    Routine HideControlNote();
};
