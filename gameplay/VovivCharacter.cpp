/*
 * Awake spawns the overlays and Start finds the camera and animator; from then on Update keeps the
 * idle timer and UpdateAnimator passes the state on. A full-body animation freezes the character,
 * hides his sprite and shows an overlay in its place. Raise, power-up and celebration show him
 * again themselves, while turn back, warp and exhausted leave him hidden. TakeDamage hands a hit
 * to the level manager, Kill switches off collider and sprite, and RespawnAt shows him and clears
 * the killed flag.
 */
#include "gameplay/VovivCharacter.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCelebrate.hpp"
#include "gameplay/VovivPowerUp.hpp"
#include "hazards/AnimationOnce.hpp"
#include "hazards/Obstacle.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Layers.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/tween/NamedTween.hpp"
#include "state/SharedEffectLibrary.hpp"
#include "story/CharacterDialogue.hpp"
#include "story/CharacterFollowingElement.hpp"

REGISTER_COMPONENT(VovivCharacter);

namespace {
constexpr float kCheckpointEffectHeight = 1.31f;
const Vector2 kMonologueOffset{0.55f, 0.78f};
const Vector3 kRageLandingShake{0.03f, 0.1f, 1.f};
constexpr float kHitGrace = 0.5f;
constexpr float kWarpLength = 1.5f;
constexpr float kOverlayDelay = 0.3f;
constexpr int kExhaustedSteps = 240;
constexpr float kExhaustedSpeed = 0.35f;

// Searches direct children only and returns the first match, or null if there is none.
GameObject* ChildNamed(Transform& t, const std::string& name) {
    for (int i = 0; i < t.childCount(); ++i)
        if (Transform* c = t.GetChild(i); c && c->gameObject()->name == name) return c->gameObject();
    return nullptr;
}

void SetActive(const TransformRef& t, bool on) {
    if (t) t->gameObject()->SetActive(on);
}

// The shortest text that reads back as the same float, such as "0.5". to_chars writes no closing
// zero, so the string is built from the end pointer.
std::string ShortFloat(float v) {
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::string(buf, end);
}

void PlayClip(const AudioClip& clip) {
    if (clip) SoundManager::Instance()->Play(clip);
}
}  // namespace

void VovivCharacter::Fields(Archive& a) {
    Super::Fields(a);
    a("vovivMode", vovivMode)("isNeedCheckpointEffects", isNeedCheckpointEffects)("HeadPosition", HeadPosition);
    a("vovivRaiseAnimationTemplate", vovivRaiseAnimationTemplate)(
        "vovivTurnBackAnimationTemplate", vovivTurnBackAnimationTemplate)(
        "vovivCelebrateAnimationTemplate", vovivCelebrateAnimationTemplate)(
        "vovivPowerupAnimationTemplate", vovivPowerupAnimationTemplate)(
        "vovivWarpedAnimationTemplate", vovivWarpedAnimationTemplate)(
        "vovivExhaustedAnimationTemplate", vovivExhaustedAnimationTemplate);
    a("monologueAnchor", monologueAnchor)("respawnParticle", respawnParticle)("footStepPosition", footStepPosition)(
        "footStepDefault", footStepDefault)("canFlip", canFlip)("isMuted", isMuted)("isTurning", isTurning);
}

void VovivCharacter::DeclareMessages(MessageBinder<VovivCharacter>& m) {
    // FootStep has two overloads, so the cast is needed to pick the one-argument form.
    m("FootStep", static_cast<void (VovivCharacter::*)(int)>(&VovivCharacter::FootStep));
    m("Show", &VovivCharacter::Show)("Hide", &VovivCharacter::Hide);
    m.Routine("RespawnCo", &VovivCharacter::RespawnCo);
}

void VovivCharacter::isIdleTimeoutEnabled(bool enabled) {
    _isIdleTimeoutEnabled = enabled;
    idleTimeout = 0;
}

Vector2 VovivCharacter::monologueAnchorPosition() const {
    if (monologueAnchor) {
        Vector3 p = monologueAnchor->transform().position();
        return {p.x, p.y};
    }
    Vector3 p = transform().position();
    // The offset is not mirrored with his facing: standing at (2, 1) gives (2.55, 1.78) either
    // way.
    return {p.x + kMonologueOffset.x, p.y + kMonologueOffset.y};
}

// ---- lifecycle

void VovivCharacter::Awake() {
    Super::Awake();
    spriteRenderer = GetComponent<SpriteRenderer>();

    // Each template is optional, and a failed spawn leaves the reference null, so later uses have
    // to check it.
    if (vovivRaiseAnimationTemplate) {
        if (GameObject* go = ObjectPool::Spawn(vovivRaiseAnimationTemplate, &transform())) {
            vovivRaiseAnimation = go;
            vovivRaiseAnimationAnimator = go->GetComponentInChildren<Animator>(true);
            go->SetActive(false);
        }
    }
    if (vovivTurnBackAnimationTemplate) {
        if (GameObject* go = ObjectPool::Spawn(vovivTurnBackAnimationTemplate, &transform())) {
            vovivTurnBackAnimation = go;
            go->SetActive(false);
        }
    }
    // The celebration and power-up overlays switch themselves off at their first start.
    if (vovivCelebrateAnimationTemplate)
        if (GameObject* go = ObjectPool::Spawn(vovivCelebrateAnimationTemplate, &transform()))
            vovivCelebrateAnimation = go->GetComponent<VovivCelebrate>();
    if (vovivPowerupAnimationTemplate)
        if (GameObject* go = ObjectPool::Spawn(vovivPowerupAnimationTemplate, &transform()))
            vovivPowerupAnimation = go->GetComponent<VovivPowerUp>();
    if (vovivWarpedAnimationTemplate) {
        if (GameObject* go = ObjectPool::Spawn(vovivWarpedAnimationTemplate, &transform())) {
            vovivWarpedAnimation = go;
            go->SetActive(false);
        }
    }
    if (vovivExhaustedAnimationTemplate) {
        if (GameObject* go = ObjectPool::Spawn(vovivExhaustedAnimationTemplate, &transform())) {
            vovivExhaustedAnimation = go->GetComponentInChildren<Animator>(true);
            // Switches off the animator's own object, which may sit below the spawned root;
            // ExhaustedCo switches the same one back on.
            if (vovivExhaustedAnimation) vovivExhaustedAnimation->gameObject()->SetActive(false);
        }
    }

    // The checkpoint effects are made with the boy, not at his first start: made then they
    // would start (and switch themselves off) a frame late, over the boy in the first picture.
    SharedEffectLibrary* library = SharedEffectLibrary::Instance();
    const Template* templates[3] = {&library->checkPointEffect, &library->checkPointGoldfishEffect,
                                    &library->checkPointGoldfishBossEffect};
    // Paired with the templates by index, so both arrays must keep the same order. An unset
    // template leaves its effect null.
    Ref<AnimationOnce>* effects[3] = {&checkpointEffect, &checkpointGoldfishEffect, &checkpointGoldfishBossEffect};
    const Vector3 here = transform().position();
    for (int i = 0; i < 3; ++i) {
        if (!*templates[i]) continue;
        // Spawned at a world position and not as his child; the following element, where there is
        // one, is told to follow him.
        GameObject* go = ObjectPool::Spawn(*templates[i], Vector3{here.x, here.y + kCheckpointEffectHeight, 0});
        if (!go) continue;
        if (auto* follow = go->GetComponent<CharacterFollowingElement>()) {
            follow->player = this;
            follow->Reset();
        }
        *effects[i] = go->GetComponentInChildren<AnimationOnce>(true);
    }
    if (!isNeedCheckpointEffects)
        for (auto* effect : effects)
            if (*effect) (*effect)->gameObject()->SetActive(false);

    // Kept for UnMute, since Mute empties the working clips.
    playerJumpSfxInitial = PlayerJumpSfx;
    playerHitSfxInitial = PlayerHitSfx;

    if (vovivMode == VovivMode::Rage) {
        // Found by the child's name. In other modes redhead and wings stay null and
        // SetExtrasActive passes over them.
        if (GameObject* head = ChildNamed(transform(), "Fury RedHead")) redhead = &head->transform();
    } else if (vovivMode == VovivMode::Flappy) {
        if (GameObject* w = ChildNamed(transform(), "VovivWings")) {
            animatorWings = w->GetComponent<Animator>();
            wings = &w->transform();
        }
    }
}

void VovivCharacter::Start() {
    Super::Start();
    animator_ = GetComponent<Animator>();

    if (GameObject* cam = GameObject::FindWithTag("MainCamera")) camera = cam->GetComponent<QAVCameraController>();

    footStep = footStepDefault;

    // The names are hashed once here because UpdateAnimator uses them again and again.
    if (animator_) {
        animatorGroundedID = Animator::StringToHash("Grounded");
        animatorSpeedID = Animator::StringToHash("Speed");
        animatorVSpeedID = Animator::StringToHash("vSpeed");
        animatorRunningID = Animator::StringToHash("Running");
        animatorJumpingID = Animator::StringToHash("Jumping");
        animatorDoubleJumpingID = Animator::StringToHash("DoubleJumping");
        animatorJustStartedJumpingID = Animator::StringToHash("JustStartedJumping");
        animatorIdleTimeoutID = Animator::StringToHash("IdleTimeout");
        animatorTurningID = Animator::StringToHash("Turning");
        animator_->logWarnings = false;
    }
}

void VovivCharacter::Update() {
    Super::Update();
    LookingUp = false;
    // With flipping off he is turned back to the right on each update, whatever turned him left.
    if (!canFlip && !IsFacingRight) Flip();
    RaycastController* c = Controller();
    if (!c) return;
    // The true marks a landing, which counts as a step even when he comes straight down.
    if (c->JustGotGrounded()) FootStep(0, true);
    // Compared with exact zero, so the slightest movement restarts the count. Without a controller
    // the timer keeps its last value.
    if (c->Speed.x == 0 && c->Speed.y == 0)
        idleTimeout += Time::deltaTime();
    else
        idleTimeout = 0;
}

void VovivCharacter::UpdateAnimator() {
    RaycastController* c = Controller();
    // Without a controller he is shown as airborne with no speed.
    const Vector2 speed = c ? c->Speed : Vector2{};
    if (Animator* a = animator_.get()) {
        a->SetBool(animatorGroundedID, c && c->IsGrounded());
        a->SetFloat(animatorSpeedID, std::fabs(speed.x));
        a->SetFloat(animatorVSpeedID, speed.y);
        a->SetBool(animatorRunningID, Running);
        a->SetBool(animatorJumpingID, Jumping);
        a->SetBool(animatorDoubleJumpingID, DoubleJumping);
        a->SetBool(animatorJustStartedJumpingID, JustStartedJumping);
        // The timer runs on while disabled, but the animator then sees 0 and its idle animation is
        // not triggered by it.
        a->SetFloat(animatorIdleTimeoutID, _isIdleTimeoutEnabled ? idleTimeout : 0.f);
        a->SetBool(animatorTurningID, isTurning);
    }
    if (animatorWings) animatorWings->SetFloat("vSpeed", speed.y);
}

// ---- input

void VovivCharacter::SetHorizontalMove(float value) {
    switch (vovivMode) {
        case VovivMode::Rage:
            // Only the direction counts, and letting go keeps him running that way.
            if (value > 0)
                _horizontalMove = 1;
            else if (value < 0)
                _horizontalMove = -1;
            break;
        case VovivMode::Limp:
            // Limp swaps the controls: 0.8 to the right becomes -0.8.
            _horizontalMove = -value;
            break;
        default:
            _horizontalMove = value;
            break;
    }
}

void VovivCharacter::SetVerticalMove(float value) { _verticalMove = value; }

void VovivCharacter::JumpStart() {
    // Down + jump on a one-way platform is an ordinary jump: the boy never drops through.
    RaycastController* c = Controller();
    if (_verticalMove < 0 && c && c->IsGrounded()) {
        if (GameObject* under = c->StandingOn()) {
            // Static, so the layer names are looked up on the first such jump and the numbers
            // kept.
            static const int oneWay = LayerMask::NameToLayer("OneWayPlatforms");
            static const int movingOneWay = LayerMask::NameToLayer("MovingOneWayPlatforms");
            // Clearing the stored value hides the held down direction from the base jump;
            // SetVerticalMove writes it afresh.
            if (under->layer == oneWay || under->layer == movingOneWay) _verticalMove = 0;
        }
    }
    Super::JumpStart();
}

// ---- death and respawn

void VovivCharacter::TakeDamage(Obstacle* obstacle) {
    // The flag is set in Kill and not here, so hits are refused from Kill until the respawn.
    if (isKilled_) return;
    PlayClip(PlayerHitSfx);
    // A short grace: the obstacle layers let him through while the death plays out.
    for (int layer : ObstacleLayers()) Physics2D::IgnoreLayerCollision(PlayerLayer(), layer, true);
    // Ends the grace after half a second by restoring the collisions switched off above.
    StartCoroutine(HitGraceCo(kHitGrace));
    Health = 0;
    if (QAVLevelManager* manager = QAVLevelManager::InstanceQAV())
        manager->KillPlayer(obstacle);
    else
        Debug::LogWarning("TakeDamage without a level manager: " + Describe());
}

// The obstacle pairs are global: however the restore routine ends (its object switched off,
// destroyed, the scene left), they come back on with it.
Routine VovivCharacter::HitGraceCo(float delay) {
    // Lives in the coroutine's frame. If the wait is cut short, destroying the frame runs this
    // destructor, which does the restoring.
    struct RestoreOnEnd {
        bool done = false;
        ~RestoreOnEnd() {
            if (!done) RestoreLayerCollisions();
        }
    } guard;
    co_await ResetLayerCollision(delay);
    // Reached only after the full wait, when the awaited routine has done its work and a second
    // restore is not needed.
    guard.done = true;
}

void VovivCharacter::Kill() {
    if (isKilled_) return;
    // Set before the calls below, so a nested Kill from one of them returns at once.
    isKilled_ = true;
    if (CharacterDialogue* dialogue = CharacterDialogue::Instance()) dialogue->ResetPlay();
    if (checkpointEffect && checkpointEffect->isPlaying) checkpointEffect->StopPlay();
    if (checkpointGoldfishEffect && checkpointGoldfishEffect->isPlaying) checkpointGoldfishEffect->StopPlay();

    RaycastController* c = Controller();
    if (c) c->CollisionsOff();
    if (_collider) _collider->SetEnabled(false);
    IsDead = true;
    Health = 0;
    if (c) c->ResetParameters();
    ResetParameters();

    // Only the renderer goes off, not the object, because HitGraceCo may still be running on it.
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
    SetExtrasActive(false);
}

void VovivCharacter::RespawnAt(Transform* spawnPoint) {
    Super::RespawnAt(spawnPoint);
    // A footstep zone he died in may have swapped the set, so he starts again with the default.
    footStep = footStepDefault;
    if (spriteRenderer) spriteRenderer->SetEnabled(true);
    SetExtrasActive(true);
    isKilled_ = false;
    // Drops any speed left over, so he does not leave the spawn point with it.
    if (RaycastController* c = Controller()) c->Speed = {0, 0};
    if (respawnParticle) respawnParticle->SetActive(false);
}

void VovivCharacter::RespawnAt(Transform* spawnPoint, bool isFacingRightOnSpawn) {
    RespawnAt(spawnPoint);
    // Flip toggles the facing, so it may be called only when the two differ.
    if (IsFacingRight != isFacingRightOnSpawn) Flip();
}

Routine VovivCharacter::RespawnCo() {
    if (respawnParticle) respawnParticle->SetActive(true);
    co_await WaitForSeconds{1};
    if (respawnParticle) respawnParticle->SetActive(false);
}

// ---- facing, visibility, sound

void VovivCharacter::FaceRight() {
    if (!IsFacingRight) Flip();
}

void VovivCharacter::FaceLeft() {
    if (IsFacingRight) Flip();
}

void VovivCharacter::SetExtrasActive(bool on) {
    SetActive(redhead, on);
    SetActive(wings, on);
}

// Brings back the picture only. Freezing is separate, so callers that froze him must also call
// UnFreeze.
void VovivCharacter::Show() {
    if (spriteRenderer) spriteRenderer->SetEnabled(true);
    SetExtrasActive(true);
}

void VovivCharacter::Hide() {
    if (RaycastController* c = Controller()) {
        // Stops him first, so he does not drift on unseen.
        c->SetVerticalForce(0);
        c->SetHorizontalForce(0);
    }
    SetExtrasActive(false);
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
}

void VovivCharacter::Mute() {
    // Emptying the clips silences the places that play them, such as the hit sound; footsteps and
    // the celebration sound test isMuted instead.
    PlayerJumpSfx = {};
    PlayerHitSfx = {};
    isMuted = true;
}

void VovivCharacter::UnMute() {
    isMuted = false;
    // Restores the clips saved in Awake, so a clip assigned later is lost after muting and
    // unmuting.
    PlayerJumpSfx = playerJumpSfxInitial;
    PlayerHitSfx = playerHitSfxInitial;
}

// ---- footsteps

void VovivCharacter::FootStep(int footIndex, bool isGrounded) {
    RaycastController* c = Controller();
    // No step while he is hidden or in the air, even if an animation event asks for one.
    if (!spriteRenderer || !spriteRenderer->enabled() || !c || !c->IsGrounded()) return;
    // An event fired while he stands still is ignored; a landing is let through.
    if (!isGrounded && c->Speed.x == 0) return;
    // Falls back to the default while no set is chosen, as before Start.
    const ::FootStep& set = footStep ? *footStep : footStepDefault;
    set.TraceStep(footIndex);

    QAVLevelManager* manager = QAVLevelManager::InstanceQAV();
    // Without a level manager this counts as no transition. A transition silences the step, but
    // the footprint is still left.
    const bool inTransition = manager && manager->isLevelTransition;
    if (!isMuted && !inTransition && !set.sfx1.empty()) SoundManager::Instance()->Play(set.sfx1.front());

    if (!set.trailTemplate.empty()) {
        const Template& print = set.trailTemplate[Random::Range(0, static_cast<int>(set.trailTemplate.size()))];
        // A foot left unset steps where the boy stands.
        Transform* foot = footIndex >= 0 && footIndex < static_cast<int>(footStepPosition.size())
                              ? footStepPosition[footIndex].get()
                              : nullptr;
        // An index outside the list, such as 2 with two feet, also falls back to his own position.
        Vector3 at = foot ? foot->position() : transform().position();
        if (GameObject* go = ObjectPool::Spawn(print, at))
            go->transform().localScale = IsFacingRight ? Vector3{1, 1, 1} : Vector3{-1, 1, 1};
    }

    if (vovivMode == VovivMode::Rage && isGrounded && camera) camera->Shake(kRageLandingShake);
}

// ---- full-body animations

void VovivCharacter::Freeze() {
    // Goes through the game manager; without one the call does nothing.
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->FreezeCharacter();
}

void VovivCharacter::UnFreeze() {
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->UnFreezeCharacter();
}

// Checks once per physics step. It ends without waiting if he already stands, but without a
// controller it waits on, and so does the routine that awaits it.
Routine VovivCharacter::WaitUntilGrounded() {
    while (!Controller() || !Controller()->IsGrounded()) co_await WaitForFixedUpdate{};
}

// Turn back and warp: hide him once he stands, show the overlay; the caller brings him back.
Routine VovivCharacter::OverlayCo(Ref<GameObject> overlay) {
    Freeze();
    co_await WaitUntilGrounded();
    Hide();
    if (overlay) overlay->SetActive(true);
}

void VovivCharacter::DoTurnBackAnimation() { StartCoroutine(OverlayCo(vovivTurnBackAnimation)); }

float VovivCharacter::DoWarpedAnimation() {
    StartCoroutine(OverlayCo(vovivWarpedAnimation));
    // Counted from the call, while the overlay appears only on landing: if he lands after 0.5 s, 1
    // s of it is left.
    return kWarpLength;
}

void VovivCharacter::DoRaiseAnimation(float delay, float animationDuration) {
    StartCoroutine(RaiseCo(delay, animationDuration));
}

Routine VovivCharacter::RaiseCo(float delay, float animationDuration) {
    // The smallest positive float, so a delay of 0 or below skips the wait.
    const float smallest = std::numeric_limits<float>::denorm_min();
    Freeze();
    // Hidden at once, without the wait for ground that the turn back, warp, power-up and
    // celebration have.
    Hide();
    if (vovivRaiseAnimation) vovivRaiseAnimation->SetActive(true);
    Debug::Log("delay:" + ShortFloat(delay) + "///" + ShortFloat(smallest));
    if (delay > smallest) {
        if (vovivRaiseAnimationAnimator) vovivRaiseAnimationAnimator->SetBool("isGetup", false);
        co_await WaitForSeconds{delay};
    }
    if (vovivRaiseAnimationAnimator) vovivRaiseAnimationAnimator->SetBool("isGetup", true);
    // With a delay of 0.5 and a duration of 2 the overlay is up for 2.5 seconds in all.
    co_await WaitForSeconds{animationDuration};
    if (vovivRaiseAnimation) vovivRaiseAnimation->SetActive(false);
    Show();
    UnFreeze();
}

void VovivCharacter::DoPowerup(VovivCharacter_AnimationCompleteMethod completeMethod) {
    // Stored in a member and not passed to the routine, so StopPowerUp can drop it.
    powerupAnimationCompleteMethod = std::move(completeMethod);
    // Started under a name because StopPowerUp stops it by that name.
    StartCoroutine("DoPowerupCo", DoPowerupCo());
}

Routine VovivCharacter::DoPowerupCo() {
    Freeze();
    co_await WaitUntilGrounded();
    co_await WaitForSeconds{kOverlayDelay};
    Hide();
    if (VovivPowerUp* overlay = vovivPowerupAnimation.get()) {
        overlay->transform().SetPosition(transform().position());
        overlay->gameObject()->SetActive(true);
        // The callback comes much later, so it holds a Ref and tests it before use.
        Ref<VovivCharacter> self = this;
        overlay->StartAnimation([self](bool callCompleteEvent) {
            if (self) self->DoPowerUpComplete(callCompleteEvent);
        });
    }
    // The routine ends here while the overlay plays on; the callback does the rest.
    co_await NextFrame{};
}

// Does not unfreeze him, unlike DoCelebrationComplete, so callers must not count on it.
void VovivCharacter::DoPowerUpComplete(bool callCompleteEvent) {
    Show();
    if (vovivPowerupAnimation) vovivPowerupAnimation->gameObject()->SetActive(false);
    auto callback = std::move(powerupAnimationCompleteMethod);
    // A moved-from function is in an unspecified state, so it is emptied by hand. Doing this
    // before the call lets the callback start another power-up without losing its completion.
    powerupAnimationCompleteMethod = nullptr;
    if (callCompleteEvent && callback) callback();
}

void VovivCharacter::StopPowerUp() {
    // Stopped first: a routine still waiting for the ground or the delay would otherwise hide him
    // again after Show.
    StopCoroutine("DoPowerupCo");
    DoPowerUpComplete(false);
}

void VovivCharacter::DoCelebration(VovivCharacter_AnimationCompleteMethod completeMethod) {
    celebrationAnimationCompleteMethod = std::move(completeMethod);
    StartCoroutine(CelebrationCo());
}

Routine VovivCharacter::CelebrationCo() {
    Freeze();
    co_await WaitUntilGrounded();
    // Played on landing, a little before the overlay replaces him.
    if (!isMuted) SoundManager::Instance()->Play("sfx_celebration");
    co_await WaitForSeconds{kOverlayDelay};
    Hide();
    if (VovivCelebrate* overlay = vovivCelebrateAnimation.get()) {
        overlay->transform().SetPosition(transform().position());
        overlay->gameObject()->SetActive(true);
        Ref<VovivCharacter> self = this;
        overlay->StartAnimation([self] {
            if (self) self->DoCelebrationComplete();
        });
    }
    co_await NextFrame{};
}

void VovivCharacter::DoCelebrationComplete() {
    Show();
    if (vovivCelebrateAnimation) vovivCelebrateAnimation->gameObject()->SetActive(false);
    // Unfrozen before the callback, so a callback that freezes him again is not undone.
    UnFreeze();
    auto callback = std::move(celebrationAnimationCompleteMethod);
    celebrationAnimationCompleteMethod = nullptr;
    if (callback) callback();
}

void VovivCharacter::DoExhaustedAnimation() { StartCoroutine(ExhaustedCo()); }

Routine VovivCharacter::ExhaustedCo() {
    Freeze();
    const Vector3 start = transform().position();
    Vector2 at{start.x, start.y};
    Hide();
    if (vovivExhaustedAnimation) {
        vovivExhaustedAnimation->SetBool("isDrop", false);
        vovivExhaustedAnimation->gameObject()->SetActive(true);
    }
    for (int i = 0; i < kExhaustedSteps; ++i) {
        // The direction is read anew at each step. With a physics step of 0.02 s the 240 steps
        // last 4.8 s and cover 1.68 units.
        at.x += Time::fixedDeltaTime() * kExhaustedSpeed * (IsFacingRight ? 1.f : -1.f);
        // The height is the one he had at the start, so he moves level and other vertical movement
        // is overwritten.
        transform().SetPosition({at.x, at.y, 0});
        co_await WaitForFixedUpdate{};
    }
    // Ends on the drop, with him still hidden and frozen.
    if (vovivExhaustedAnimation) vovivExhaustedAnimation->SetBool("isDrop", true);
}

// ---- flappy bob

void VovivCharacter::StartFlappyBounce() {
    if (vovivMode != VovivMode::Flappy) return;
    // Clears an earlier bob first, so a second call does not add another on top.
    NamedTween::Stop(gameObject());
    // Taken as units per second, the speed of 0.1 covers the 0.1 drop in one second, and pingPong
    // brings him back up.
    NamedTween::MoveBy(gameObject(), {{"y", -0.1f}, {"speed", 0.1f}, {"looptype", std::string("pingPong")},
                                      {"easetype", std::string("linear")}});
}

void VovivCharacter::StopFlappyBounce() {
    // Same test as at the start, so tweens on the object in other modes are left alone.
    if (vovivMode != VovivMode::Flappy) return;
    NamedTween::Stop(gameObject());
}
