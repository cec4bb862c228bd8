#pragma once
#include <string>

#include "hazards/Obstacle.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"

// A lethal part that stays hidden until its trigger, then appears after a delay.
class HiddenObstacle : public Obstacle {
    VOVIV_COMPONENT(HiddenObstacle, Obstacle)
public:
    Ref<GameObject> hiddenObject;  // the collider part's object when not set
    float delay = 0;
    std::string SFXShow;
    AudioClip SFXClipShow;
    Ref<AudioSource> audioSource;

    void Fields(Archive& a) override {
        Obstacle::Fields(a);
        a("hiddenObject", hiddenObject)("delay", delay)("SFXShow", SFXShow)("SFXClipShow", SFXClipShow)(
            "audioSource", audioSource);
    }
    static void DeclareMessages(MessageBinder<HiddenObstacle>& m) { m.Routine("ShowCo", &HiddenObstacle::ShowCo); }

    void Reset() override;
    void SensorTriggered() override;
    Routine ShowCo();
};
