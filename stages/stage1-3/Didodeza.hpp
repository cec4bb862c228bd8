#pragma once
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"

class Animator;
class AudioSource;
class GameObject;
class Transform;

// The stage-3 giant as a puppet: the level script sets its state and its talking; the puppet
// shows the one of its three faces that looks toward the boy and speaks an idle line when its
// animation asks for one.
class Didodeza : public Component {
    VOVIV_COMPONENT(Didodeza, Component)
public:
    enum class State { Idle = 0, Revealing = 1, Attacking = 2 };
    enum class TalkState { Idle = 0, Talking = 1 };
    // Past this distance from the body the boy is seen by a side face.
    static constexpr float kFaceAhead = 11;

    TransformRef midBody;
    Ref<AudioSource> audioSourceVO;
    Ref<Animator> bodyAnimator;
    Ref<Animator> leavesAnimator;
    Ref<GameObject> fallingLeaves;
    std::vector<Ref<GameObject>> faces;  // looking left, ahead, right
    std::vector<Ref<Animator>> faceAnimators;
    std::vector<AudioClip> voIdles;
    TransformRef player;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Didodeza>& m) {
        m("VOIdleTriggered", &Didodeza::VOIdleTriggered)("VOTalkTriggered", &Didodeza::VOTalkTriggered);
    }

    State state() const { return _state; }
    void state(State value);
    TalkState talkState() const { return _talkState; }
    void talkState(TalkState value);

    void Update() override;
    void VOIdleTriggered();
    void VOTalkTriggered() {}

    // The face for a boy `dx` right of the body: 0 left, 1 ahead, 2 right.
    static int FaceFor(float dx);

private:
    State _state = State::Idle;
    TalkState _talkState = TalkState::Idle;
};
