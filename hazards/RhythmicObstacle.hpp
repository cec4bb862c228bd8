#pragma once
#include "hazards/Obstacle.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/Animator.hpp"

// Shows and hides its lethal part on a fixed beat from the level's start, whatever its trigger
// does, and kills only while shown.
class RhythmicObstacle : public Obstacle {
    VOVIV_COMPONENT(RhythmicObstacle, Obstacle)
public:
    enum class Type { SceneObject = 0, Animator = 1 };

    float delayToStart = 0;
    float delayToShow = 1.2f;
    float delayToHide = 1.2f;
    Type type = Type::SceneObject;
    Ref<GameObject> hidingObject;
    Ref<::Animator> animator;
    bool isShown = false;
    AudioClip sfxShow, sfxHide;
    Ref<AudioSource> audioSource;

    // `type` is authored as "rhythmType": a scene file's "type" names the component class.
    void Fields(Archive& a) override {
        Obstacle::Fields(a);
        a("delayToStart", delayToStart)("delayToShow", delayToShow)("delayToHide", delayToHide)(
            "rhythmType", type)(
            "hidingObject", hidingObject)("sfxShow", sfxShow)("sfxHide", sfxHide)("audioSource", audioSource);
    }
    static void DeclareMessages(MessageBinder<RhythmicObstacle>& m) {
        m.Routine("DoRhytmicMove", &RhythmicObstacle::DoRhytmicMove);
    }

    void Start() override;
    void Reset() override;
    void SensorTriggered() override;
    void ObjectTouched(VovivCharacter* player) override;
    Routine DoRhytmicMove();

private:
    void Show();
    void Hide();
    void PlayClip(const AudioClip& clip);
    bool shownSinceReset_ = false;
};
