#pragma once
#include "platform/core/Component.hpp"

class Animator;

// A picture of a storyboard or of a conversation line; its animation end is announced to
// whoever above it wants to know.
class CinematicScene : public Component {
    VOVIV_COMPONENT(CinematicScene, Component)
public:
    Ref<Animator> animator;

    static void DeclareMessages(MessageBinder<CinematicScene>& m) {
        m("AnimationComplete", &CinematicScene::AnimationComplete);
    }

    // The animation event at the end of the picture's animation.
    void AnimationComplete();
    void Fields(Archive& a) override;
};
