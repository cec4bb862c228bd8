/*
 * Turns two small state values into animator parameters and active objects. Setting the body state
 * also sets the talk state, while talk can be changed alone afterwards. Every frame Update finds
 * the player if needed, shows the face that suits his horizontal offset and applies the stored
 * talk state again. Idle lines are started from outside through a message.
 */
#include "stages/stage1-3/Didodeza.hpp"

#include "gameplay/QAVGameManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/Animator.hpp"

REGISTER_COMPONENT(Didodeza);

void Didodeza::Fields(Archive& a) {
    a("midBody", midBody)("audioSourceVO", audioSourceVO)("bodyAnimator", bodyAnimator)(
        "leavesAnimator", leavesAnimator)("fallingLeaves", fallingLeaves)("faces", faces)(
        "faceAnimators", faceAnimators)("voIdles", voIdles)("player", player);
}

// Attacking also starts the talking, and the other two states end it, so a caller that wants
// different talk must set it after the state.
void Didodeza::state(State value) {
    _state = value;
    int body = 0, leaves = 0;
    bool falling = false;
    TalkState talk = TalkState::Idle;
    switch (value) {
        case State::Idle: break;
        case State::Revealing: body = 1; break;
        case State::Attacking:
            body = leaves = 2;
            falling = true;
            talk = TalkState::Talking;
            break;
        // An unknown value is stored, but the animators, the leaves and the talk keep what they
        // had.
        default: return;
    }
    if (fallingLeaves) fallingLeaves->SetActive(falling);
    if (bodyAnimator) bodyAnimator->SetInteger("state", body);
    if (leavesAnimator) leavesAnimator->SetInteger("state", leaves);
    talkState(talk);
}

void Didodeza::talkState(TalkState value) {
    _talkState = value;
    for (auto& a : faceAnimators)
        if (a && a->isActiveAndEnabled()) a->SetBool("isTalking", value == TalkState::Talking);
}

int Didodeza::FaceFor(float dx) {
    // The limits themselves count as ahead: -12 gives face 0, 11 gives face 1 and 12 gives face 2.
    if (dx < -kFaceAhead) return 0;
    if (dx > kFaceAhead) return 2;
    return 1;
}

void Didodeza::Update() {
    // The lookup repeats each frame until a player exists; a reference that is already set is
    // kept.
    if (!player)
        if (QAVGameManager* gm = QAVGameManager::InstanceQAV())
            if (VovivCharacter* p = gm->PlayerQAV()) player = &p->transform();
    if (player && midBody) {
        const int shown = FaceFor(player->position().x - midBody->position().x);
        for (size_t i = 0; i < faces.size(); ++i)
            if (faces[i]) faces[i]->SetActive(static_cast<int>(i) == shown);
    }
    // talkState skips animators that are not active, so a face that has just been switched on gets
    // its flag here.
    talkState(_talkState);
}

void Didodeza::VOIdleTriggered() {
    // a puppet without idle lines stays silent
    if (voIdles.empty()) return;
    if (SoundManager* sound = SoundManager::Instance())
        audioSourceVO = sound->Play(voIdles[Random::Range(0, static_cast<int>(voIdles.size()))]);
}
