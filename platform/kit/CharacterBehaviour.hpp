#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/kit/KitLayers.hpp"
#include "platform/kit/KitTuning.hpp"
#include "platform/kit/RaycastController.hpp"

class Collider2D;
class Transform;

// Turns input values and jump requests into movement through the RaycastController on the
// same object: walking and running, jumps (several when NumberOfJumps allows), a shorter jump
// when the jump is let go early, drop-through on one-way platforms with down + jump, facing,
// death and respawn. Game characters derive from it and fill in UpdateAnimator.
class CharacterBehaviour : public Component {
    VOVIV_COMPONENT(CharacterBehaviour, Component)
public:
    // The character's layer, and the layers a hit stops it colliding with for a moment, as
    // the game gave them at start.
    static int PlayerLayer() { return KitLayers::Get().player; }
    static const std::vector<int>& ObstacleLayers() { return KitLayers::Get().obstacles; }

    // Tuning that ResetParameters restores.
    struct Parameters {
        float RunFactor = KitTuning::RunFactor;
        float JumpHeight = KitTuning::JumpHeight;
        float JumpCutFactor = KitTuning::JumpCutFactor;
        float AirAcceleration = KitTuning::AirAcceleration;
        void Fields(Archive& a) {
            a("RunFactor", RunFactor)("JumpHeight", JumpHeight)("JumpCutFactor", JumpCutFactor)(
                "AirAcceleration", AirAcceleration);
        }
    };

    // Walking speed. Levels overwrite it (slow walks, fast runs) and it outlives deaths, so
    // ResetParameters leaves it alone; so does it the jump count, which a level grants for good.
    float MovementSpeed = KitTuning::WalkSpeed;
    int NumberOfJumps = 1;
    bool JumpEnabled = true;
    int MaxHealth = KitTuning::MaxHealth;
    Parameters DefaultParameters;
    Parameters CurrentParameters;
    AudioClip PlayerJumpSfx;
    AudioClip PlayerHitSfx;

    // State.
    int Health = KitTuning::MaxHealth;
    int NumberOfJumpsLeft = 1;
    bool IsDead = false;
    bool Jumping = false;
    bool DoubleJumping = false;
    bool JustStartedJumping = false;
    bool Running = false;
    bool LookingUp = false;
    bool IsFacingRight = true;

    void Fields(Archive& a) override {
        a("MovementSpeed", MovementSpeed)("NumberOfJumps", NumberOfJumps)("JumpEnabled", JumpEnabled)(
            "MaxHealth", MaxHealth)("DefaultParameters", DefaultParameters)("PlayerJumpSfx", PlayerJumpSfx)(
            "PlayerHitSfx", PlayerHitSfx);
    }

    RaycastController* Controller() const { return _controller.get(); }
    float HorizontalMove() const { return _horizontalMove; }
    float VerticalMove() const { return _verticalMove; }

    virtual void SetHorizontalMove(float value) { _horizontalMove = value; }
    virtual void SetVerticalMove(float value) { _verticalMove = value; }
    virtual void JumpStart();
    virtual void JumpStop();
    virtual void RunStart() { Running = true; }
    virtual void RunStop() { Running = false; }
    // Switches the behaviour, the controller and the character's collider off.
    virtual void Disable();
    // Faces right, alive, colliding again, at the spawn point, with full health.
    virtual void RespawnAt(Transform* spawnPoint);
    virtual void Flip();
    virtual void Kill();
    virtual void ResetParameters();
    // Sets the animator's parameters; called first in every frame step.
    virtual void UpdateAnimator() {}

    // Routine: after `delay` seconds of scaled time the character's layer collides with the
    // obstacle layers again. Ending the object early restores them at once.
    Routine ResetLayerCollision(float delay);
    static void RestoreLayerCollisions();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    float JumpSpeed() const;

    float _horizontalMove = 0;
    float _verticalMove = 0;
    Vector3 _initialScale{1, 1, 1};
    Ref<RaycastController> _controller;
    Ref<Collider2D> _collider;

private:
    float sinceGrounded_ = 0;
    bool coyoteSpent_ = false;
    bool jumpReleased_ = false;
    float jumpBuffer_ = 0;
    bool releasedWhileBuffered_ = false;
    int64_t jumpFrame_ = -1;
    int layerResetsPending_ = 0;
};
