/*
 * Drives the game camera: it follows the player with look-ahead and a zoom that depends on speed,
 * shakes, and runs scripted moves and zooms. FixedUpdate works out the position and PlaceCamera
 * writes it; LateUpdate rescales the camera's object. The routines take control through flags:
 * isMoveAnimation stops FixedUpdate from writing the position, and isZoomAnimation stops it from
 * easing the zoom. The shake is recorded apart in _shakeOffset so that the undisturbed position
 * can be recovered.
 */
#include "gameplay/QAVCameraController.hpp"

#include <cmath>

#include "gameplay/IVibrationDevice.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/kit/RaycastController.hpp"

REGISTER_COMPONENT(QAVCameraController);

namespace {

// Animation steps for `duration` at `stepsPerSecond`; the small slack keeps 1 s at 60 steps
// from rounding down to 59.
int StepCount(float duration, float stepsPerSecond) {
    return std::max(0, static_cast<int>(std::floor(duration * stepsPerSecond + 1e-3f)));
}

// The share of the way at step j of n; with no steps the goal is taken at once.
float Fraction(int j, int n) { return n > 0 ? static_cast<float>(j) / static_cast<float>(n) : 1.f; }

// Draws points in the cube until one falls inside the sphere, which keeps them evenly spread;
// about half of the draws are kept.
Vector3 InsideUnitSphere() {
    for (;;) {
        Vector3 p{Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f)};
        if (p.sqrMagnitude() <= 1.f) return p;
    }
}

// Returns the goal itself once it is within maxDistance, so a step does not overshoot: from 0
// towards 10 with a limit of 3 gives 3.
Vector3 MoveTowards(Vector3 from, Vector3 to, float maxDistance) {
    Vector3 d = to - from;
    float m = d.magnitude();
    if (m <= maxDistance || m == 0.f) return to;
    return from + d / m * maxDistance;
}

// A level smaller than the view puts lo above hi, and the middle is used. A level from 0 to 10
// with a half view of 8 gives lo 8 and hi 2, so 5.
float ClampOrCentre(float v, float lo, float hi) { return lo <= hi ? Mathf::Clamp(v, lo, hi) : (lo + hi) * 0.5f; }

// The scale of the camera's object at a zoom: what rides on it keeps its size on screen.
float RiderScale(float orthographicSize) { return orthographicSize / KitTuning::CameraZoom; }

// A level's first frame: a following camera starts at its least zoom, and its riders are
// scaled to the zoom before the frame is drawn. The art made while the level loads is made
// for that view.
[[maybe_unused]] const bool firstViewGuessed = [] {
    Camera::SetFirstViewGuess([](const GameObject& g, Camera::FirstView& view) {
        const auto* controller = g.GetComponent<QAVCameraController>();
        const auto* camera = g.GetComponent<Camera>();
        if (!controller || !camera || !controller->enabled()) return false;
        view.orthographicSize = controller->FollowsPlayer ? controller->MinimumZoom : camera->orthographicSize;
        const float k = RiderScale(view.orthographicSize);
        // Written as a negation so that a NaN scale is refused as well.
        if (!(k > 0)) return false;
        view.scale = {k, k, g.transform().localScale.z};
        return true;
    });
    return true;
}();

}  // namespace

// With equal limits the goal in Zoom no longer depends on speed. _currentZoom is left alone, so a
// following camera eases to the value, whereas PinZoom jumps to it.
void QAVCameraController::SetCameraZoom(float v) {
    _Zoom = v;
    MinimumZoom = v;
    MaximumZoom = v;
}

void QAVCameraController::StartCinematicMode(float) {
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV())
        if (VovivCharacter* player = gm->PlayerQAV()) player->isIdleTimeoutEnabled(false);
    isCinematicMode = true;
}

void QAVCameraController::StopCinematicMode(bool setPlayerIdleTimeoutEnabled) {
    isCinematicMode = false;
    // Passing false ends the mode but leaves the player's idle timeout as StartCinematicMode set
    // it.
    if (!setPlayerIdleTimeoutEnabled) return;
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV())
        if (VovivCharacter* player = gm->PlayerQAV()) player->isIdleTimeoutEnabled(true);
}

// The device gets the plain x as its strength, while the picture's shake gets x multiplied. A zero
// or negative x or y stops a running vibration.
void QAVCameraController::Shake(Vector3 p) {
    if (_VibrationDevice) {
        if (p.x > 0 && p.y > 0)
            _VibrationDevice->Vibrate(p.x);
        else
            _VibrationDevice->StopVibration();
    }
    FollowCamera::Shake({p.x * SHAKE_MULTIPLIER, p.y, p.z});
}

void QAVCameraController::Pause() {
    if (_VibrationDevice) _VibrationDevice->PauseVibration();
}

void QAVCameraController::UnPause() {
    if (_VibrationDevice) _VibrationDevice->UnPauseVibration();
}

void QAVCameraController::MoveTo(Vector3 position, float duration, Ease easeType) {
    StartCoroutine("MoveToCo", MoveToCo(position, duration, easeType));
}

void QAVCameraController::ZoomTo(float zoom, float duration, bool stillFollowsPlayer) {
    StartCoroutine("ZoomToCo", ZoomToCo(zoom, duration, stillFollowsPlayer));
}

// A stopped routine does not reach its own last lines, so the flags are cleared here; left set,
// they could keep FixedUpdate from easing the zoom. The zoom limits stay at the last pinned value.
void QAVCameraController::StopZoom() {
    StopCoroutine("ZoomToCo");
    isZoomAnimation = false;
    isZoomAnimationAndStillFollowsPlayer = false;
}

void QAVCameraController::ChangeLevelBounds(LevelLimitsBox* newLevelBound) {
    Bounds = newLevelBound;
    GetLevelBounds();
}

void QAVCameraController::ChangeLevelBounds(LevelLimitsBox* newLevelBound, float zoom, float duration) {
    StartCoroutine("ChangeLevelBoundsCo", ChangeLevelBoundsCo(newLevelBound, zoom, duration));
}

void QAVCameraController::FinishLevel(float duration, Color faderColor) {
    StartCoroutine("FinishLevelCo", FinishLevelCo(duration, faderColor));
}

void QAVCameraController::Start() {
    QAVGameManager::InstanceQAV();  // the kit's accessor then finds the game's own manager
    FollowCamera::Start();
    isCinematicMode = false;
    if (QAVLevelManager* lm = QAVLevelManager::InstanceQAV(); lm && lm->levelBounds) {
        Bounds = lm->levelBounds;
        GetLevelBounds();
    }
    // The cast yields null for a device that cannot vibrate, which is why each use tests the
    // pointer.
    _VibrationDevice = dynamic_cast<IVibrationDevice*>(VirtualInput::currentDevice());
}

void QAVCameraController::Zoom() {
    const float speed = TargetController ? std::fabs(TargetController->Speed.x) : 0.f;
    // The goal grows with horizontal speed and reaches MaximumZoom at 10: limits of 5 and 7 with
    // speed 5 aim for 6.
    const float goal = MinimumZoom + speed / 10.f * (MaximumZoom - MinimumZoom);
    float velocity = 0;  // fresh at every step, as the zoom has always eased
    const float dt = Time::deltaTime();
    // ZoomSpeed is passed as the smoothing time, so a larger value makes the zoom slower.
    if (dt > 0) _currentZoom = Mathf::SmoothDamp(_currentZoom, goal, velocity, ZoomSpeed, Mathf::Infinity, dt);
    if (_camera) _camera->orthographicSize = _currentZoom;
    GetLevelBounds();
}

// The position without the current shake. Easing from the shaken position would feed the shake
// back into the follow motion.
Vector3 QAVCameraController::RestPosition() const { return transform().position() - _shakeOffset; }

// Only computes newCameraPosition; clamping and placing are left to the caller. It needs
// _lastTargetPosition from the previous follow step to tell how far the target moved.
void QAVCameraController::FollowAim() {
    const float dt = Time::deltaTime();
    const Vector3 t = Target->position();
    const float dx = t.x - _lastTargetPosition.x;
    // A move beyond the trigger sets the full look-ahead in that direction at once; below it, the
    // look-ahead shrinks to zero by ResetSpeed units per second.
    if (std::fabs(dx) > LookAheadTrigger)
        _lookAheadPos = {Mathf::Sign(dx) * HorizontalLookDistance, 0, 0};
    else
        _lookAheadPos = MoveTowards(_lookAheadPos, Vector3{}, dt * ResetSpeed);
    if (fixedLookAhead.magnitude() > Mathf::Epsilon) {
        CameraSpeed = 0.3f;
        _lookAheadPos = fixedLookAhead;
    }
    const Vector3 aim = t + _lookAheadPos + Vector3(0, 0, _offsetZ) + _lookDirectionModifier + CameraOffset;
    if (!PrevFollowsPlayer) {
        newCameraPosition = aim;  // following again: jump to the framing
        return;
    }
    const Vector3 from = RestPosition();
    // _currentVelocity carries over between steps, which keeps the motion smooth. CameraSpeed
    // serves as the smoothing time, so smaller values follow more tightly.
    newCameraPosition = {Mathf::SmoothDamp(from.x, aim.x, _currentVelocity.x, CameraSpeed, Mathf::Infinity, dt),
                         Mathf::SmoothDamp(from.y, aim.y, _currentVelocity.y, CameraSpeed, Mathf::Infinity, dt),
                         Mathf::SmoothDamp(from.z, aim.z, _currentVelocity.z, CameraSpeed, Mathf::Infinity, dt)};
}

// Finds where the camera would stand for a given box and zoom without moving it, so a transition
// can aim at bounds not yet in force. With a target it still advances the look-ahead and the
// easing velocity.
Vector2 QAVCameraController::GetCameraPosition(LevelLimitsBox* levelBound, float zoom) {
    if (Target)
        FollowAim();
    else
        newCameraPosition = RestPosition();
    Vector2 p = newCameraPosition;
    if (!levelBound) return p;
    const float aspect = _camera ? _camera->aspect() : 16.f / 9.f;
    // The zoom is half the view's height, so zoom * aspect is half its width. Zoom 5.4 at 16:9
    // gives 9.6, and a box from 0 to 100 keeps x between 9.6 and 90.4.
    p.x = ClampOrCentre(p.x, levelBound->LeftLimit() + zoom * aspect, levelBound->RightLimit() - zoom * aspect);
    p.y = ClampOrCentre(p.y, levelBound->BottomLimit() + zoom, levelBound->TopLimit() - zoom);
    return p;
}

// Takes one physics step off the remaining time, so it must run at most once per FixedUpdate.
void QAVCameraController::NextShakeOffset() {
    shakeFactorPosition = InsideUnitSphere() * _shakeIntensity;
    _shakeDuration -= Time::fixedDeltaTime();
}

// The position and the offset contained in it are written together, because RestPosition subtracts
// one from the other. Depth is not shaken.
void QAVCameraController::PlaceCamera() {
    transform().SetPosition({posX, posY, posZ});
    _shakeOffset = {shakeFactorPosition.x, shakeFactorPosition.y, 0};
}

// Sets the limits, the eased value and the camera alike, so Zoom has nothing left to catch up when
// it takes over again.
void QAVCameraController::PinZoom(float z) {
    _Zoom = z;
    MinimumZoom = z;
    MaximumZoom = z;
    _currentZoom = z;
    if (_camera) _camera->orthographicSize = z;
}

// Handles three cases: following the target, shaking in place, and resting, where the remains of a
// shake are removed.
void QAVCameraController::FixedUpdate() {
    Transform* target = Target.get();
    if (FollowsPlayer && target) {
        const float aspect = _camera ? _camera->aspect() : 16.f / 9.f;
        // Stays 1 on screens at least as wide as the stage and grows on narrower ones: a 16:9
        // stage on a 4:3 screen gives about 1.33.
        ortographicSizeFactor = aspect >= DEFAULT_STAGE_WIDTH / DEFAULT_STAGE_HEIGHT
                                    ? 1.f
                                    : DEFAULT_STAGE_WIDTH / aspect / DEFAULT_STAGE_HEIGHT;
        if (!isZoomAnimation || isZoomAnimationAndStillFollowsPlayer) Zoom();
        FollowAim();
        // Holds the camera no more than 2 units above the target, so a fast fall cannot outrun the
        // easing. A fixed look-ahead takes precedence over this limit.
        if (isAvoidCharLostOnJumpDown && fixedLookAhead.magnitude() <= Mathf::Epsilon)
            newCameraPosition.y = std::min(newCameraPosition.y, target->position().y + 2.f);
        // Clamped before the shake is added, so the shake still shows when the camera rests
        // against a level edge.
        const Vector2 c = ClampToLevel(newCameraPosition);
        posX = c.x;
        posY = c.y;
        posZ = newCameraPosition.z;
        shakeFactorPosition = {};
        if (_shakeDuration > 0)
            NextShakeOffset();
        else if (_VibrationDevice && _VibrationDevice->IsVibrating())
            _VibrationDevice->StopVibration();
        posX += shakeFactorPosition.x;
        posY += shakeFactorPosition.y;
        // During a scripted move the result is computed but not written, which leaves the position
        // to the routine.
        if (!isMoveAnimation) PlaceCamera();
        placed_ = true;
        _lastPosition = transform().position();
        // Stored after FollowAim has used the old value; earlier, the measured movement would be
        // zero and the look-ahead would not trigger.
        _lastTargetPosition = target->position();
    } else if (_shakeDuration > 0) {
        NextShakeOffset();
        // Each step starts from the rest position, otherwise the random offsets would add up to a
        // drift.
        const Vector3 rest = RestPosition();
        const Vector2 c = ClampToLevel(rest);
        posX = c.x + shakeFactorPosition.x;
        posY = c.y + shakeFactorPosition.y;
        posZ = rest.z;
        if (!isMoveAnimation) PlaceCamera();
    } else {
        if (_VibrationDevice && _VibrationDevice->IsVibrating()) _VibrationDevice->StopVibration();
        // A finished shake leaves the camera where it rested.
        if (!(_shakeOffset == Vector3{}) && !isMoveAnimation) {
            transform().SetPosition(RestPosition());
            _shakeOffset = {};
        }
    }
    // Updated last, because FollowAim uses the old value to recognise the step at which following
    // resumes.
    PrevFollowsPlayer = FollowsPlayer;
}

void QAVCameraController::LateUpdate() {
    // The interface, the cut-scene boxes and the title cards ride on the camera: they keep
    // their size on screen whatever the zoom.
    if (_camera) {
        const float k = RiderScale(_camera->orthographicSize);
        const Vector3 s = transform().localScale;
        if (k > 0 && (s.x != k || s.y != k)) transform().localScale = Vector3{k, k, s.z};
    }
    // A first frame shorter than a physics step has no follow step: frame the player at once,
    // so the first picture is not the camera's authored place.
    if (placed_) return;
    // Set before the tests below, so the framing is attempted only once.
    placed_ = true;
    Transform* target = Target.get();
    if (!FollowsPlayer || !target || isMoveAnimation) return;
    const bool prev = PrevFollowsPlayer;
    PrevFollowsPlayer = false;  // jump to the framing
    FollowAim();
    // The real value is put back so that the next FixedUpdate still knows whether following had
    // been running.
    PrevFollowsPlayer = prev;
    if (isAvoidCharLostOnJumpDown && fixedLookAhead.magnitude() <= Mathf::Epsilon)
        newCameraPosition.y = std::min(newCameraPosition.y, target->position().y + 2.f);
    const Vector2 c = ClampToLevel(newCameraPosition);
    transform().SetPosition({c.x, c.y, newCameraPosition.z});
}

// Moves in a straight line at an even pace and keeps the depth. Half a second makes 30 steps after
// the starting one, each taking one fixed update.
Routine QAVCameraController::MoveToCo(Vector3 position, float duration, Ease) {
    isMoveAnimation = true;
    const Vector2 from = RestPosition();
    const int n = StepCount(duration, 60.f);
    for (int j = 0; j <= n; ++j) {
        // The last step takes the goal itself, free of rounding; with no steps the camera jumps
        // there at once.
        const Vector2 p = j == n ? Vector2(position) : Vector2::Lerp(from, position, Fraction(j, n));
        transform().SetPosition({p.x, p.y, transform().position().z});
        // The position just written contains no shake, so an old offset must not be subtracted
        // from it later.
        _shakeOffset = {};
        co_await WaitForFixedUpdate{};
    }
    isMoveAnimation = false;
}

Routine QAVCameraController::ZoomToCo(float zoom, float duration, bool stillFollowsPlayer) {
    isZoomAnimation = true;
    isZoomAnimationAndStillFollowsPlayer = stillFollowsPlayer;
    const float from = MaximumZoom;
    // Counts the physics steps that fit into the duration: 0.5 s at a step of 0.02 s gives 25.
    const int n = duration > Mathf::Epsilon ? StepCount(duration, 1.f / Time::fixedDeltaTime()) : 0;
    // Without steps the zoom is pinned with no wait in between.
    if (n == 0) {
        PinZoom(zoom);
    } else {
        for (int j = 0; j <= n; ++j) {
            PinZoom(j == n ? zoom : Mathf::Lerp(from, zoom, Fraction(j, n)));
            co_await WaitForFixedUpdate{};
        }
    }
    isZoomAnimation = false;
    isZoomAnimationAndStillFollowsPlayer = false;
}

Routine QAVCameraController::ChangeLevelBoundsCo(LevelLimitsBox* newLevelBound, float zoom, float duration) {
    // Held as a Ref and tested at each step. An empty one ends the loop, the flags are still
    // cleared, and Bounds keeps its former box.
    Ref<LevelLimitsBox> box = newLevelBound;
    isZoomAnimation = true;
    isMoveAnimation = true;
    // Together with the two flags above, this leaves both zoom and position to the routine.
    isZoomAnimationAndStillFollowsPlayer = false;
    const float fromZoom = MaximumZoom;
    const Vector2 fromPosition = RestPosition();
    const int n = StepCount(duration, 60.f);
    for (int j = 0; j <= n && box; ++j) {
        const float f = Fraction(j, n);
        // Worked out anew at each step because the target may keep moving; the last step lands on
        // the framing for the new box and zoom.
        const Vector2 goal = GetCameraPosition(box.get(), zoom);
        const Vector2 p = j == n ? goal : Vector2::Lerp(fromPosition, goal, f);
        transform().SetPosition({p.x, p.y, transform().position().z});
        _shakeOffset = {};
        PinZoom(j == n ? zoom : Mathf::Lerp(fromZoom, zoom, f));
        co_await WaitForFixedUpdate{};
    }
    isZoomAnimation = false;
    isMoveAnimation = false;
    // The new box takes effect only after the transition; until then it is used just to compute
    // the goal.
    if (box) Bounds = box;
    GetLevelBounds();
}

Routine QAVCameraController::FinishLevelCo(float duration, Color) {
    // The intensity is kept for a fade that this camera does not draw.
    float intensity = 0;
    // A duration of 1.5 s gives 30 per second, so 45 is reached on time. With no duration the step
    // is sized to cover 45 in about one fixed update.
    const float step = duration > Mathf::Epsilon ? 45.f / duration : 45.f / Time::fixedDeltaTime();
    while (intensity < 45.f) {
        intensity = std::min(45.f, intensity + step * Time::fixedDeltaTime());
        co_await WaitForFixedUpdate{};
    }
}
