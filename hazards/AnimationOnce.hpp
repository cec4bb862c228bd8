#pragma once
#include "platform/core/Component.hpp"

// A one-shot effect object: switched on to play its animation, off again at the end.
class AnimationOnce : public Component {
    VOVIV_COMPONENT(AnimationOnce, Component)
public:
    bool isPlaying = false;

    static void DeclareMessages(MessageBinder<AnimationOnce>& m) {
        m("Play", &AnimationOnce::Play)("StopPlay", &AnimationOnce::StopPlay)("AnimationEnd", &AnimationOnce::AnimationEnd);
    }

    void Start() override;
    // Switching the object on restarts its animation; already on, it goes on as it was.
    void Play();
    void StopPlay();
    // The animation event at the end of the clip.
    void AnimationEnd();
};
