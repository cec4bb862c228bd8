#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "gameplay/FootStep.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Template.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/kit/CharacterBehaviour.hpp"

class Animator;
class AnimationOnce;
class GameObject;
class Obstacle;
class QAVCameraController;
class SpriteRenderer;
class VovivCelebrate;
class VovivPowerUp;

using VovivCharacter_AnimationCompleteMethod = std::function<void()>;

// The boy the player steers. The kit moves him; this adds his modes, death and respawn, the
// short grace after a hit, hiding and muting, footsteps, the idle timer, the animator and the
// full-body animations that level scripts start.
class VovivCharacter : public CharacterBehaviour {
    VOVIV_COMPONENT(VovivCharacter, CharacterBehaviour)
public:
    // Chosen per level in the scene; Gloomy and Floating move like Normal.
    enum class VovivMode { Normal = 0, Rage = 1, Limp = 2, Flappy = 3, Gloomy = 4, Floating = 5 };

    VovivMode vovivMode = VovivMode::Normal;
    bool isNeedCheckpointEffects = true;
    TransformRef HeadPosition;
    Ref<QAVCameraController> camera;
    Ref<Animator> animatorWings;
    Template vovivRaiseAnimationTemplate;
    Template vovivTurnBackAnimationTemplate;
    Template vovivCelebrateAnimationTemplate;
    Template vovivPowerupAnimationTemplate;
    Template vovivWarpedAnimationTemplate;
    Template vovivExhaustedAnimationTemplate;
    Ref<GameObject> vovivRaiseAnimation;
    Ref<Animator> vovivRaiseAnimationAnimator;
    Ref<GameObject> vovivTurnBackAnimation;
    Ref<VovivCelebrate> vovivCelebrateAnimation;
    Ref<VovivPowerUp> vovivPowerupAnimation;
    Ref<GameObject> vovivWarpedAnimation;
    Ref<Animator> vovivExhaustedAnimation;
    Ref<GameObject> monologueAnchor;
    Ref<GameObject> respawnParticle;
    std::vector<TransformRef> footStepPosition = std::vector<TransformRef>(2);
    ::FootStep footStepDefault;
    // The set in use; a footstep zone swaps it while the player is inside.
    std::optional<::FootStep> footStep;
    Ref<AnimationOnce> checkpointEffect;
    Ref<AnimationOnce> checkpointGoldfishEffect;
    Ref<AnimationOnce> checkpointGoldfishBossEffect;
    bool canFlip = true;
    Ref<SpriteRenderer> spriteRenderer;
    bool isMuted = false;
    VovivCharacter_AnimationCompleteMethod celebrationAnimationCompleteMethod;
    VovivCharacter_AnimationCompleteMethod powerupAnimationCompleteMethod;
    AudioClip playerJumpSfxInitial;
    AudioClip playerHitSfxInitial;
    bool isTurning = false;
    float idleTimeout = 0;
    bool _isIdleTimeoutEnabled = true;
    TransformRef wings;
    TransformRef redhead;
    int animatorGroundedID = 0, animatorSpeedID = 0, animatorVSpeedID = 0, animatorRunningID = 0,
        animatorJumpingID = 0, animatorDoubleJumpingID = 0, animatorJustStartedJumpingID = 0,
        animatorIdleTimeoutID = 0, animatorTurningID = 0;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<VovivCharacter>& m);

    bool isKilled() const { return isKilled_; }
    bool isFacingRight() const { return IsFacingRight; }
    float verticalMove() const { return _verticalMove; }
    RaycastController* controller() const { return Controller(); }
    bool isIdleTimeoutEnabled() const { return _isIdleTimeoutEnabled; }
    // Every write restarts the idle timer.
    void isIdleTimeoutEnabled(bool enabled);
    Vector2 monologueAnchorPosition() const;
    Animator* animator() const { return animator_.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void UpdateAnimator() override;
    void SetHorizontalMove(float value) override;
    void SetVerticalMove(float value) override;
    void JumpStart() override;
    void Kill() override;
    void RespawnAt(Transform* spawnPoint) override;
    void RespawnAt(Transform* spawnPoint, bool isFacingRightOnSpawn);

    void TakeDamage(Obstacle* obstacle);
    void FaceRight();
    void FaceLeft();
    void Show();
    void Hide();
    void Mute();
    void UnMute();

    // Animation events call the one-argument form; isGrounded means he has just landed.
    void FootStep(int footIndex) { FootStep(footIndex, false); }
    void FootStep(int footIndex, bool isGrounded);

    void DoTurnBackAnimation();
    void DoRaiseAnimation(float delay, float animationDuration);
    void DoPowerup(VovivCharacter_AnimationCompleteMethod completeMethod);
    void StopPowerUp();
    void DoPowerUpComplete(bool callCompleteEvent);
    void DoCelebration(VovivCharacter_AnimationCompleteMethod completeMethod);
    void DoCelebrationComplete();
    // The warp's length in seconds, returned at once.
    float DoWarpedAnimation();
    void DoExhaustedAnimation();

    void StartFlappyBounce();
    void StopFlappyBounce();

    // Respawn sparkle: on for a second. Left for animation events; no operation starts it.
    Routine RespawnCo();

private:
    Routine HitGraceCo(float delay);
    Routine OverlayCo(Ref<GameObject> overlay);
    Routine RaiseCo(float delay, float animationDuration);
    Routine DoPowerupCo();
    Routine CelebrationCo();
    Routine ExhaustedCo();
    Routine WaitUntilGrounded();
    void SetExtrasActive(bool on);
    static void Freeze();
    static void UnFreeze();

    bool isKilled_ = false;
    Ref<Animator> animator_;
};
