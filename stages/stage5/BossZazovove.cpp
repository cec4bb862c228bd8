/*
 * Turns the level script's orders into animator states, tweens and coroutines. Move picks a path
 * with its speed and sound, then MovingCo steps the body along it on fixed updates, spins the
 * cannons and calls NodeReached when the node changes. SetState switches the animators, and its
 * Defeated state starts the spin that Update runs until Reset. Lists are matched by index:
 * cannons, cannonAnimators and cannonRotations by cannon; paths, speeds and sfxMoves by path.
 */
#include "stages/stage5/BossZazovove.hpp"

#include <algorithm>
#include <string>

#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"
#include "platform/render/Animator.hpp"
#include "platform/tween/NamedTween.hpp"
#include "stages/stage5/BossZazovoveBorder.hpp"
#include "stages/stage5/ZazovoveObstaclePath.hpp"

REGISTER_COMPONENT(BossZazovove);

namespace {
void PlaySound(const AudioClip& clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play(clip);
}
}  // namespace

void BossZazovove::Fields(Archive& a) {
    a("animator", animator)("body", body)("cannons", cannons)("paths", paths)("sfxMoves", sfxMoves)(
        "sfxCannon", sfxCannon);
}

void BossZazovove::Awake() {
    if (body) {
        const Vector3 p = body->transform().position();
        _initialPosition = Vector2{p.x, p.y};
    }
    speeds = {20, 20, 25};
    cannonAnimators.clear();
    // A missing cannon still adds a null entry, which keeps the animator indices in step with
    // `cannons`.
    for (auto& c : cannons) cannonAnimators.emplace_back(c ? c->GetComponentInChildren<Animator>(true) : nullptr);
}

void BossZazovove::Update() {
    if (!isDefeated) return;
    const float dt = Time::deltaTime();
    for (size_t i = 0; i < cannons.size() && i < cannonRotations.size(); ++i) {
        // A new random rate is drawn each frame: 50 to 100 degrees a second, doubled for odd
        // cannons. A 0.02 s frame turns cannon 0 by 1 to 2 degrees and cannon 1 by 2 to 4.
        float turn = Random::Range(50.f, 100.f) * dt;
        if (i % 2 == 1) turn *= 2;
        cannonRotations[i].z += turn;
        if (cannons[i]) cannons[i]->transform().localEulerAngles = cannonRotations[i];
    }
}

void BossZazovove::SetCannonStates(int value) {
    for (auto& a : cannonAnimators)
        if (a) a->SetInteger("state", value);
}

void BossZazovove::SetState(State s) {
    state = s;
    // A reveal still waiting on a fixed update would otherwise overwrite the cannon states set
    // below.
    StopCoroutine("RevealCo");
    if (s == State::Reveal) {
        StartCoroutine("RevealCo", RevealCo());
        return;
    }
    const int bodyState = s == State::Idle ? 0 : s == State::Moving ? 1 : s == State::Shooting ? 2 : 3;
    if (animator) animator->SetInteger("state", bodyState);
    SetCannonStates(kCannonRest);
    if (s == State::Defeated) {
        cannonRotations.clear();
        // The spin starts from the angles the cannons have now, so they don't jump; a null cannon
        // gets a zero entry to hold its index.
        for (auto& c : cannons) cannonRotations.push_back(c ? c->transform().localEulerAngles.value() : Vector3{});
        isDefeated = true;
    }
}

Routine BossZazovove::RevealCo() {
    if (animator) {
        animator->gameObject()->SetActive(false);
        animator->gameObject()->SetActive(true);
    }
    for (auto& a : cannonAnimators)
        if (a) a->gameObject()->SetActive(false);
    // The cannons stay hidden for this wait, and get their appearing value only once active again.
    co_await WaitForFixedUpdate{};
    for (auto& a : cannonAnimators)
        if (a) {
            a->gameObject()->SetActive(true);
            a->SetInteger("state", kCannonAppearing);
        }
    co_await WaitForFixedUpdate{};
    SetCannonStates(kCannonRest);
}

void BossZazovove::ShakeCamera(float intensity, float duration) {
    QAVLevelManager* lm = QAVLevelManager::InstanceQAV();
    if (lm && lm->cameraQAV) lm->cameraQAV->Shake(Vector3{intensity, duration, 1});
}

void BossZazovove::Shoot() {
    // Without this, a shot fired 0.06 s after another would be cut to rest after 0.04 s by the
    // older routine.
    StopCoroutine("ShootCo");
    StartCoroutine("ShootCo", ShootCo());
    ShakeCamera(0.03f, 0.3f);
}

Routine BossZazovove::ShootCo() {
    SetCannonStates(kCannonFiring);
    co_await WaitForSeconds{0.1f};
    SetCannonStates(kCannonRest);
}

void BossZazovove::SetCannonRotation(float rotation, int index, bool withSound) {
    for (size_t i = 0; i < cannonAnimators.size(); ++i) {
        // A negative index lets every cannon through.
        if (index >= 0 && static_cast<size_t>(index) != i) continue;
        if (!cannonAnimators[i]) continue;
        GameObject* go = cannonAnimators[i]->gameObject();
        // Ends the turn in progress, so two tweens don't pull the same object to different angles.
        NamedTween::Stop(go);
        // With rotation 30 and index -1, four cannons go to 30, 120, 210 and 300; with index 2,
        // cannon 2 alone goes to 30.
        const float z = index < 0 ? rotation + static_cast<float>(i) * 90 : rotation;
        NamedTween::RotateTo(go, {{"z", z}, {"time", kCannonTurnTime}, {"easetype", std::string("linear")}});
    }
    if (withSound) PlaySound(sfxCannon);
}

void BossZazovove::SetCannonRotationWithoutAnimation(float rotation, int index) {
    for (size_t i = 0; i < cannonAnimators.size(); ++i) {
        if (index >= 0 && static_cast<size_t>(index) != i) continue;
        if (!cannonAnimators[i]) continue;
        GameObject* go = cannonAnimators[i]->gameObject();
        // A turn still running would overwrite the angle set here.
        NamedTween::Stop(go);
        const float z = index < 0 ? rotation + static_cast<float>(i) * 90 : rotation;
        go->transform().SetEulerAngles(Vector3{0, 0, z});
    }
}

void BossZazovove::InitPosition(int index) {
    // Places the body only; `path` and `pathIndex` change in Move.
    if (!body || index < 0 || static_cast<size_t>(index) >= paths.size() || !paths[index]) return;
    body->transform().SetPosition(paths[index]->initialPosition());
}

void BossZazovove::Move(int index) {
    if (index < 0 || static_cast<size_t>(index) >= paths.size()) return;
    pathIndex = index;
    path = paths[index];
    // A path without a speed gets 0, which makes MovingCo finish at once.
    speed = static_cast<size_t>(index) < speeds.size() ? speeds[index] : 0;
    sfxMove = nullptr;
    if (SoundManager* sound = SoundManager::Instance())
        if (static_cast<size_t>(index) < sfxMoves.size()) sfxMove = sound->Play(sfxMoves[index]);
    Trace::Event("zazovove").Str("state", "charge").Int("path", index);
    // Started last because MovingCo reads `path`, `pathIndex` and `speed` when it begins.
    StartCoroutine("MovingCo", MovingCo());
}

void BossZazovove::NodeReached(int nodeIndex) {
    ZazovoveObstaclePath* p = path.get();
    if (!p || nodeIndex < 0) return;
    const size_t at = static_cast<size_t>(nodeIndex);
    if (at < p->borders.size())
        for (auto& piece : p->borders[at].borders) {
            if (!piece) continue;
            // the last charge bursts what is cracked through and cracks the rest
            const int hit = pathIndex == 2 ? piece->state + 1 : pathIndex + 1;
            // Path 0 hits with 1 and path 1 with 2; on path 2 a piece in state 1 gets 2 and one in
            // state 2 gets 3.
            piece->DestroyBorder(hit);
        }
    const auto& callbacks = p->PointCallbackFunctions();
    // The handler may start something that changes `path`; the clip below still comes from the
    // path held in `p`.
    if (at < callbacks.size() && !callbacks[at].empty()) gameObject()->SendMessageUpwards(callbacks[at]);
    const auto& clips = p->PointSFXClips();
    if (at < clips.size() && clips[at]) PlaySound(clips[at]);
    ShakeCamera(0.05f, 0.4f);
}

Routine BossZazovove::MovingCo() {
    // The third charge keeps whatever state the script has set, though it too ends in Idle.
    if (pathIndex == 0 || pathIndex == 1) SetState(State::Moving);
    int prevNodeIndex = -1;
    // A distance of 60 at speed 20 takes 3 s. With no path or speed the total is 0, and the check
    // below returns before the division by it.
    const float timeTotal = path && speed > 0 ? path->distance / speed : 0;
    float time = 0;
    float cannonRotation = 0;
    if (!cannonAnimators.empty() && cannonAnimators[0])
        cannonRotation = cannonAnimators[0]->transform().eulerAngles().z;
    while (true) {
        // Tested before the step, so the body rests at the path's end for one fixed update before
        // the boss goes idle.
        if (time >= timeTotal) {
            SetState(State::Idle);
            co_return;
        }
        const float step = Time::fixedDeltaTime();
        time = std::min(time + step, timeTotal);
        int nodeIndex = 0;
        if (path) {
            const Vector2 p = path->GetPosition(time / timeTotal, nodeIndex);
            if (body) body->transform().SetPosition(Vector3{p.x, p.y, 0});
        }
        // Starting from -1 makes node 0 count as reached on the first step.
        if (nodeIndex != prevNodeIndex) {
            prevNodeIndex = nodeIndex;
            NodeReached(nodeIndex);
        }
        // One full turn a second, 7.2 degrees for a 0.02 s step, continuing from cannon 0's angle
        // with the others spaced by 90.
        cannonRotation += step * 360;
        SetCannonRotationWithoutAnimation(cannonRotation, -1);
        co_await WaitForFixedUpdate{};
    }
}

void BossZazovove::Reset() {
    // Must come first: another step of the charge would cancel the turn begun below and move the
    // body off its starting place.
    StopCoroutine("MovingCo");
    SetCannonRotation(0, -1, true);
    isDefeated = false;
    // the source is the manager's: stop it only while it still plays this charge
    if (sfxMove && static_cast<size_t>(pathIndex) < sfxMoves.size() && sfxMove->clip == sfxMoves[pathIndex])
        sfxMove->Stop();
    sfxMove = nullptr;
    if (body) body->transform().SetPosition(Vector3{_initialPosition.x, _initialPosition.y, 0});
}
