#pragma once
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Component.hpp"

class Animator;
class CutScene;
class ScreenFader;

// The lift ride: ambience, the reaper's arrival, a conversation, then the door opens and
// the game goes on to the stage's title card.
class SceneLift : public Component {
    VOVIV_COMPONENT(SceneLift, Component)
public:
    Ref<Animator> liftAnimator;
    Ref<CutScene> cutScene;
    Ref<ScreenFader> screenFader;
    AudioClip song, sfxAmbienceLift, sfxGrimDisappear;
    bool isHalted = false;

    Routine AnimationStart();

    static void DeclareMessages(MessageBinder<SceneLift>& m) { m.Routine("AnimationStart", &SceneLift::AnimationStart); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(Archive& a) override;

private:
    void OnCutSceneComplete();
    Routine AnimationEnd();
};
