/*
 * Moves a character by setting speeds on its RaycastController from stored input values and jump
 * requests. The move setters and JumpStop just record what was asked, and Update applies it;
 * JumpStart acts at once, or buffers the request when no jump is left. Update settles ground state
 * and the jump count first, then a buffered jump, then the cut for an early release, and last
 * facing and horizontal speed. Kill and RespawnAt are a pair: what the first switches off in
 * collisions the second switches on again.
 */
#include "platform/kit/CharacterBehaviour.hpp"

#include "platform/audio/SoundManager.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Physics2D.hpp"

REGISTER_COMPONENT(CharacterBehaviour);

void CharacterBehaviour::Awake() {
    _controller = GetComponent<RaycastController>();
    _collider = GetComponent<Collider2D>();
    _initialScale = transform().localScale;
    // Play changes the copy, so the defaults stay intact for ResetParameters.
    CurrentParameters = DefaultParameters;
    Health = MaxHealth;
    NumberOfJumpsLeft = NumberOfJumps;
}

// Flip mirrors the x scale, so its sign tells the facing: an object placed with x scale -1 starts
// facing left.
void CharacterBehaviour::Start() { IsFacingRight = transform().localScale.x >= 0; }

// The take-off speed that just reaches JumpHeight under gravity, v = sqrt(2gh): gravity 20 and
// height 2.5 give 10. A negative height counts as 0, which keeps the root valid.
float CharacterBehaviour::JumpSpeed() const {
    float g = _controller ? std::fabs(_controller->CurrentParameters.Gravity) : std::fabs(KitTuning::Gravity);
    return std::sqrt(2.f * g * std::max(0.f, CurrentParameters.JumpHeight));
}

void CharacterBehaviour::Update() {
    UpdateAnimator();
    JustStartedJumping = false;
    if (!_controller) return;
    if (IsDead) {
        _controller->SetHorizontalForce(0);
        return;
    }
    const float dt = Time::deltaTime();
    const bool grounded = _controller->IsGrounded();
    // In the frame a jump starts, a controller that still reports ground must not refill the count
    // or end the jump.
    const bool jumpedNow = jumpFrame_ == Time::frameCount();

    if (grounded) {
        sinceGrounded_ = 0;
        coyoteSpent_ = false;
        if (!jumpedNow) {
            if (_controller->JustGotGrounded()) Jumping = DoubleJumping = false;
            if (!Jumping) NumberOfJumpsLeft = NumberOfJumps;
        }
    } else {
        sinceGrounded_ += dt;
        // Walked off an edge: the ground jump is gone once the grace time has passed.
        if (!Jumping && !coyoteSpent_ && sinceGrounded_ > KitTuning::CoyoteTime) {
            coyoteSpent_ = true;
            // With two jumps allowed, 2 left becomes 1, the one in the air; with one allowed, none
            // is left. coyoteSpent_ keeps this to once per fall.
            NumberOfJumpsLeft = std::max(0, std::min(NumberOfJumpsLeft, NumberOfJumps - 1));
        }
    }

    if (jumpBuffer_ > 0) {
        // The ground test follows the countdown, so landing in the frame the buffer runs out still
        // jumps.
        jumpBuffer_ -= dt;
        if (grounded && !jumpedNow) {
            jumpBuffer_ = 0;
            // JumpStart clears jumpReleased_, so a release during the wait is set again after it
            // and the next block can cut this jump too.
            bool released = releasedWhileBuffered_;
            JumpStart();
            if (released) jumpReleased_ = true;
        }
    }

    if (jumpReleased_) {
        jumpReleased_ = false;
        // Cuts just a rising jump: speed 10 with factor 0.5 becomes 5. The flag is dropped in any
        // case, so a release while falling does not shorten a later jump.
        if (Jumping && _controller->Speed.y > 0) _controller->Speed.y *= CurrentParameters.JumpCutFactor;
    }

    if (_horizontalMove > 0 && !IsFacingRight)
        Flip();
    else if (_horizontalMove < 0 && IsFacingRight)
        Flip();

    // On the ground the character starts and stops at once; in the air it steers quickly.
    float speed = MovementSpeed * (Running ? CurrentParameters.RunFactor : 1.f);
    float target = _horizontalMove * speed;
    // In the air the speed nears the target by a limited step: from 0 towards 6 with acceleration
    // 30 and a 0.02 s frame it becomes 0.6.
    float x = grounded ? target
                       : Mathf::MoveTowards(_controller->Speed.x, target, CurrentParameters.AirAcceleration * dt);
    _controller->SetHorizontalForce(x);

    LookingUp = grounded && _verticalMove > KitTuning::LookUpThreshold;
}

void CharacterBehaviour::JumpStart() {
    if (!JumpEnabled || IsDead || !_controller || !isActiveAndEnabled()) return;
    if (jumpFrame_ == Time::frameCount()) return;
    // Down and jump on a one-way platform drops through it and uses up no jump.
    if (_verticalMove < 0 && _controller->IsStandingOnOneWayPlatform()) {
        _controller->DropThroughOneWayPlatform();
        return;
    }
    // Shortly after walking off an edge a jump still counts as one from the ground. The Jumping
    // test keeps a second press just after take-off from passing as a ground jump and refilling
    // the count.
    bool fromGround = _controller->IsGrounded() || (!Jumping && sinceGrounded_ <= KitTuning::CoyoteTime);
    if (fromGround) NumberOfJumpsLeft = NumberOfJumps;
    if (NumberOfJumpsLeft <= 0) {
        // No jump is left, so the request waits for Update to retry it on landing.
        jumpBuffer_ = KitTuning::JumpBufferTime;
        releasedWhileBuffered_ = false;
        return;
    }
    --NumberOfJumpsLeft;
    DoubleJumping = !fromGround;
    Jumping = true;
    JustStartedJumping = true;
    jumpReleased_ = false;
    jumpBuffer_ = 0;
    jumpFrame_ = Time::frameCount();
    coyoteSpent_ = true;
    _controller->SetVerticalForce(JumpSpeed());
    if (PlayerJumpSfx) SoundManager::Instance()->PlayAt(PlayerJumpSfx, transform().position());
}

void CharacterBehaviour::JumpStop() {
    // Update uses up jumpReleased_ within a frame, so a release during the buffer needs a flag of
    // its own that lasts until landing.
    if (jumpBuffer_ > 0) releasedWhileBuffered_ = true;
    jumpReleased_ = true;
}

void CharacterBehaviour::Disable() {
    SetEnabled(false);
    if (_controller) _controller->SetEnabled(false);
    if (_collider) _collider->SetEnabled(false);
}

void CharacterBehaviour::RespawnAt(Transform* spawnPoint) {
    if (!IsFacingRight) Flip();
    IsDead = false;
    if (_collider) _collider->SetEnabled(true);
    Vector3 at = spawnPoint ? spawnPoint->position() : transform().position();
    if (!spawnPoint) Debug::LogWarning("RespawnAt without a spawn point: " + Describe());
    if (_controller) {
        _controller->CollisionsOn();
        _controller->Teleport(at);
        // Clears the speed from before the respawn, so the character does not arrive still falling
        // or running.
        _controller->SetForce({0, 0});
    } else {
        transform().SetPosition(at);
    }
    Health = MaxHealth;
    Jumping = DoubleJumping = false;
    jumpBuffer_ = 0;
    jumpReleased_ = false;
}

void CharacterBehaviour::Flip() {
    Vector3 s = transform().localScale;
    transform().localScale = {-s.x, s.y, s.z};
    IsFacingRight = !IsFacingRight;
}

void CharacterBehaviour::Kill() {
    IsDead = true;
    Health = 0;
    if (_controller) {
        _controller->CollisionsOff();
        _controller->SetHorizontalForce(0);
        _controller->ResetParameters();
    }
    if (_collider) _collider->SetEnabled(false);
    ResetParameters();
}

void CharacterBehaviour::ResetParameters() {
    CurrentParameters = DefaultParameters;
    Running = false;
}

void CharacterBehaviour::RestoreLayerCollisions() {
    for (int layer : ObstacleLayers()) Physics2D::IgnoreLayerCollision(PlayerLayer(), layer, false);
}

Routine CharacterBehaviour::ResetLayerCollision(float delay) {
    // Counts restores still owed, so OnDisable and OnDestroy know whether they must do one early.
    ++layerResetsPending_;
    co_await WaitForSeconds{delay};
    --layerResetsPending_;
    RestoreLayerCollisions();
}

// The obstacle pairs are global; a restore that would die with this object happens now.
void CharacterBehaviour::OnDisable() {
    if (layerResetsPending_ > 0 && (!gameObject()->activeInHierarchy() || gameObject()->isDestroyPending())) {
        layerResetsPending_ = 0;
        RestoreLayerCollisions();
    }
}

void CharacterBehaviour::OnDestroy() {
    // OnDisable zeroes the count when it has restored the pairs, so this does not repeat it.
    if (layerResetsPending_ > 0) {
        layerResetsPending_ = 0;
        RestoreLayerCollisions();
    }
}
