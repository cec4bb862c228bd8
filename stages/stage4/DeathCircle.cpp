/*
 * Turns a ring of items around a central eye and shrinks the ring as HP runs down. FixedUpdate
 * lowers HP and eases currentScale toward the matching size; Update reads currentScale to place
 * the items and to move the eye and pupils. While isDirectionEnabled is set, eye, pupils and items
 * follow the shared direction; otherwise they watch the player that Reset fetched. Eye and beat
 * commands on the circle are passed on to its items, and the eye commands also reach the central
 * eye.
 */
#include "stages/stage4/DeathCircle.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/QAVGameManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TrailRenderer.hpp"
#include "platform/tween/NamedTween.hpp"
#include "state/MathUtil.hpp"

REGISTER_COMPONENT(DeathCircleItem);
REGISTER_COMPONENT(DeathCircleItemGrief);
REGISTER_COMPONENT(DeathCircleItemJoy);
REGISTER_COMPONENT(DeathCircleItemRage);
REGISTER_COMPONENT(DeathCircleEyeBall);
REGISTER_COMPONENT(DeathCircle);

namespace {
constexpr float kWinkSeconds = 0.01f;

// Steps at most maxDelta and lands on the target instead of overshooting: from (0, 0) toward (3,
// 4) with a step of 1 it gives (0.6, 0.8). The zero test avoids dividing by a zero length.
Vector2 MoveTowards(Vector2 cur, Vector2 target, float maxDelta) {
    const Vector2 d = target - cur;
    const float m = d.magnitude();
    return m <= maxDelta || m == 0 ? target : cur + d / m * maxDelta;
}
Vector2 Heading(float degrees) { return {std::cos(degrees * Mathf::Deg2Rad), std::sin(degrees * Mathf::Deg2Rad)}; }
// Moves in the parent's space and keeps z, so the drawing depth set in the scene survives.
void MoveLocal(GameObject* go, Vector2 target, float maxDelta) {
    if (!go) return;
    Transform& t = go->transform();
    const Vector2 p = MoveTowards(Vector2(t.localPosition), target, maxDelta);
    t.localPosition = Vector3{p.x, p.y, t.localPosition.z};
}
// The eye's animator swaps only the eye's own picture: a closed eye hides its pupil too.
void SetEye(Animator* eye, GameObject* pupil, bool wink, bool closed) {
    if (pupil)
        if (auto* r = pupil->GetComponent<SpriteRenderer>()) r->SetEnabled(!closed);
    if (!eye) return;
    eye->SetBool("isWink", wink);
    eye->SetBool("isEyeClosed", closed);
}
// Takes the refs by value so that they live in the coroutine while it waits. The wait uses real
// time, so it ends even if game time is slowed or stopped. A wink also opens a closed eye, since
// it passes false for closed.
Routine WinkRoutine(Ref<Animator> eye, Ref<GameObject> pupil) {
    SetEye(eye.get(), pupil.get(), true, false);
    co_await WaitForSecondsRealtime{kWinkSeconds};
    if (eye) eye->SetBool("isWink", false);
}
}  // namespace

// --- items

void DeathCircleItem::Fields(Archive& a) {
    a("flowerAnimator", flowerAnimator)("eyeAnimator", eyeAnimator)("eyeBall", eyeBall)(
        "obstacleCollider", obstacleCollider)("eyeBallRadius", eyeBallRadius);
}

Routine DeathCircleItem::WinkCo() { return WinkRoutine(eyeAnimator, eyeBall); }

void DeathCircleItem::OpenEye() {
    // Cancels a wink still waiting, so that it cannot write to the animator after the new state is
    // set.
    StopCoroutine("WinkCo");
    SetEye(eyeAnimator.get(), eyeBall.get(), false, false);
}

void DeathCircleItem::CloseEye() {
    StopCoroutine("WinkCo");
    SetEye(eyeAnimator.get(), eyeBall.get(), false, true);
}

void DeathCircleItem::Wink() {
    StopCoroutine("WinkCo");
    // Started under the same name that the stop calls use; with a different name they would not
    // find it. A second wink replaces the first.
    StartCoroutine("WinkCo", WinkCo());
}

void DeathCircleItem::Beat(int n) {
    if (flowerAnimator) flowerAnimator->SetInteger("beatNum", n);
}

// Aims at a point on an ellipse with eyeBallRadius as its half axes, so 90 degrees means (0,
// eyeBallRadius.y). The eyeball moves there at 1.5 units a second, so this must be called every
// frame to arrive.
void DeathCircleItem::SetDirection(float dir) {
    direction = dir;
    const Vector2 target{eyeBallRadius.x * std::cos(dir * Mathf::Deg2Rad), eyeBallRadius.y * std::sin(dir * Mathf::Deg2Rad)};
    MoveLocal(eyeBall.get(), target, 1.5f * Time::deltaTime());
}

void DeathCircleItemGrief::Fields(Archive& a) {
    DeathCircleItem::Fields(a);
    a("arrow", arrow);
}

void DeathCircleItemGrief::SetDirection(float dir) {
    DeathCircleItem::SetDirection(dir);
    if (!arrow) return;
    Transform& t = arrow->transform();
    const Vector3 e = t.localEulerAngles;
    const float delta = MathUtil::GetShortestRotationAngle(e.z, dir);
    // Limits the turn to 270 degrees a second either way, which is 5.4 degrees in a frame of 0.02
    // seconds.
    const float turn = std::clamp(delta, -270.f * Time::deltaTime(), 270.f * Time::deltaTime());
    t.localEulerAngles = Vector3{e.x, e.y, e.z + turn};
}

// --- central eye

void DeathCircleEyeBall::Fields(Archive& a) {
    a("eyeAnimator", eyeAnimator)("eyeBallRadius", eyeBallRadius)("eyeBall", eyeBall)("trail", trail);
}

Routine DeathCircleEyeBall::WinkCo() { return WinkRoutine(eyeAnimator, eyeBall); }

void DeathCircleEyeBall::OpenEye() {
    StopCoroutine("WinkCo");
    SetEye(eyeAnimator.get(), eyeBall.get(), false, false);
}

void DeathCircleEyeBall::CloseEye() {
    StopCoroutine("WinkCo");
    SetEye(eyeAnimator.get(), eyeBall.get(), false, true);
}

void DeathCircleEyeBall::Wink() {
    StopCoroutine("WinkCo");
    StartCoroutine("WinkCo", WinkCo());
}

void DeathCircleEyeBall::Hide() {
    if (trail) {
        trail->SetEnabled(false);
        trail->Clear();
    }
    // Stops a Show still growing the eye, so that two scale tweens do not compete. Show does the
    // same for a running Hide.
    NamedTween::Stop(gameObject());
    NamedTween::ScaleTo(gameObject(), {{"scale", Vector3{0, 0, 0}}, {"time", 0.8f}});
}

void DeathCircleEyeBall::Show() {
    if (trail) trail->SetEnabled(true);
    NamedTween::Stop(gameObject());
    NamedTween::ScaleTo(gameObject(), {{"scale", Vector3{1.5f, 1.5f, 1.5f}}, {"time", 2.f}});
}

// --- the circle

void DeathCircle::Fields(Archive& a) {
    a("items", items)("eyeBall", eyeBall)("direction", direction)("angularSpeed", angularSpeed)("minScale", minScale)(
        "maxScale", maxScale)("currentScale", currentScale)("scaleChangeSpeed", scaleChangeSpeed)("HP", HP)(
        "maxHP", maxHP)("decayHP", decayHP)("beatNumMax", beatNumMax);
}

void DeathCircle::Reset() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    player = Ref<VovivCharacter>(gm ? gm->PlayerQAV() : nullptr);
    beatNum = 0;
    // Full HP maps to maxScale in UpdateScale, so the ring starts at its target size with nothing
    // to ease.
    currentScale = maxScale;
    scaleChangeSpeed = 1;
    HP = maxHP;
    if (eyeBall) eyeBall->transform().localPosition = Vector3{};
    DisableDirection();
}

void DeathCircle::ChangePosition(Vector3 newPosition) {
    transform().SetPosition(newPosition);
    // Cleared after the jump, or the trail would draw a streak from the old place to the new one.
    if (eyeBall && eyeBall->trail) eyeBall->trail->Clear();
}

void DeathCircle::OpenEye() {
    for (auto& item : items)
        if (item) item->OpenEye();
    if (eyeBall) eyeBall->OpenEye();
}

void DeathCircle::CloseEye() {
    for (auto& item : items)
        if (item) item->CloseEye();
    if (eyeBall) eyeBall->CloseEye();
}

void DeathCircle::Wink() {
    for (auto& item : items)
        if (item) item->Wink();
    if (eyeBall) eyeBall->Wink();
}

void DeathCircle::Beat() {
    // With beatNumMax 4 the count runs 0, 1, 2, 3 and back to 0. The test avoids a remainder by
    // zero.
    beatNum = beatNumMax > 0 ? (beatNum + 1) % beatNumMax : 0;
    for (auto& item : items)
        if (item) item->Beat(beatNum);
}

void DeathCircle::Update() { UpdateRing(Time::deltaTime()); }
void DeathCircle::FixedUpdate() { UpdateScale(Time::fixedDeltaTime()); }

void DeathCircle::UpdateRing(float dt) {
    rotationDegree += angularSpeed * dt;
    // Subtracting a turn instead of setting 0 keeps the excess: 361.5 becomes 1.5, so the ring
    // does not jerk.
    if (rotationDegree > 360) rotationDegree -= 360;
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        if (!items[i]) continue;
        // Spaces the items evenly: four items at a rotation of 30 stand at 30, 120, 210 and 300
        // degrees. Empty entries count in n, so a missing item leaves a gap.
        degree = rotationDegree + 360.f / n * i;
        const Vector2 p = Heading(degree) * (DEFAULT_RADIUS * currentScale);
        items[i]->transform().localPosition = Vector3{p.x, p.y, 0};
        if (items[i]->obstacleCollider) items[i]->obstacleCollider->transform().localEulerAngles = Vector3{0, 0, degree};
    }
    GameObject* eye = eyeBall ? eyeBall->gameObject() : nullptr;
    GameObject* pupil = eyeBall ? eyeBall->eyeBall.get() : nullptr;
    const float pupilRadius = eyeBall ? eyeBall->eyeBallRadius : 0.f;
    if (isDirectionEnabled) {
        const Vector2 heading = Heading(direction);
        // The eye's reach shrinks with the ring; once the radius is 6 or less it is 0 and the eye
        // heads for the centre.
        MoveLocal(eye, heading * std::max(0.f, DEFAULT_RADIUS * currentScale - 6.f), 1.f * dt);
        MoveLocal(pupil, heading * pupilRadius, 6.f * dt);
        for (auto& item : items)
            if (item) item->SetDirection(direction);
        return;
    }
    MoveLocal(eye, Vector2{}, 4.f * dt);
    Vector2 look{};
    const bool watching = player && player->gameObject();
    Vector2 target;
    if (watching) {
        target = Vector2(player->transform().position());
        if (eye) {
            look = target - Vector2(eye->transform().position());
            // Limits the look to the pupil's radius while keeping its direction. Without a player
            // it stays zero and the pupil returns to the middle.
            if (look.magnitude() > pupilRadius) look = look.normalized() * pupilRadius;
        }
    }
    MoveLocal(pupil, look, 6.f * dt);
    for (auto& item : items) {
        if (!item) continue;
        // Each item gets its own angle from where it stands; without a player it is 0, along the
        // positive x axis.
        item->direction = watching ? MathUtil::RotationToVector2(Vector2(item->transform().position()), target) : 0.f;
        item->SetDirection(item->direction);
    }
}

void DeathCircle::UpdateScale(float dt) {
    HP -= decayHP * dt;
    // HP is not stopped at zero, so the outer max holds the size at minScale. With limits 1 and 3,
    // half HP gives 2, while a ratio of -0.1 gives 0.8 and is raised to 1. A zero maxHP skips the
    // division.
    scale = maxHP != 0 ? std::max(Mathf::LerpUnclamped(minScale, maxScale, HP / maxHP), minScale) : minScale;
    // Eases toward the target by at most scaleChangeSpeed a second, so a sudden change of HP does
    // not make the ring jump.
    currentScale = Mathf::MoveTowards(currentScale, scale, scaleChangeSpeed * dt);
}
