/*
 * Follows a target with a smoothed camera, zooming by its speed and keeping the view inside the
 * level box. Start finds camera, target and bounds; each FixedUpdate then takes off the last
 * shake, zooms, eases towards the aim, clamps, and adds a new shake. Zoom comes before the clamp
 * because the allowed range depends on the camera's size.
 */
#include "platform/kit/FollowCamera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "platform/kit/GameManagerBase.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/kit/RaycastController.hpp"

REGISTER_COMPONENT(FollowCamera);

void FollowCamera::TargetCurrentPlayer() {
    CharacterBehaviour* player = GameManagerBase::Instance()->Player.get();
    Target = player ? &player->transform() : nullptr;
    TargetController = player ? player->Controller() : nullptr;
}

void FollowCamera::Start() {
    FollowsPlayer = true;
    _camera = GetComponent<Camera>();
    if (!_camera) _camera = Camera::main();
    _currentZoom = MinimumZoom;
    TargetCurrentPlayer();
    if (GameObject* limits = GameObject::FindWithTag("LevelBounds")) Bounds = limits->GetComponent<LevelLimitsBox>();
    if (Transform* t = Target.get()) {
        _lastTargetPosition = t->position();
        // The starting depth distance to the target is kept for the whole follow.
        _offsetZ = transform().position().z - t->position().z;
    }
    transform().SetParent(nullptr, true);
    Zoom();
}

void FollowCamera::Zoom() {
    float speed = TargetController ? std::fabs(TargetController->Speed.x) : 0.f;
    // At half of CameraFullZoomSpeed, limits of 5 and 7 give a goal of 6.
    float goal = Mathf::Lerp(MinimumZoom, MaximumZoom, speed / KitTuning::CameraFullZoomSpeed);
    const float dt = Time::deltaTime();
    if (dt > 0) _currentZoom = Mathf::SmoothDamp(_currentZoom, goal, _zoomVelocity, ZoomSpeed, Mathf::Infinity, dt);
    if (_camera) _camera->orthographicSize = _currentZoom;
    // Reads the size set just above, so it must come after it.
    GetLevelBounds();
}

void FollowCamera::GetLevelBounds() {
    _hasBounds = static_cast<bool>(Bounds);
    if (!_hasBounds) return;
    float h = _camera ? _camera->orthographicSize : _currentZoom;
    float aspect = _camera ? _camera->aspect() : 16.f / 9.f;
    // The camera's centre must stay half a view away from each limit: limits 0 and 40 with size 5
    // and aspect 2 give 10 to 30.
    _xMin = Bounds->LeftLimit() + h * aspect;
    _xMax = Bounds->RightLimit() - h * aspect;
    _yMin = Bounds->BottomLimit() + h;
    _yMax = Bounds->TopLimit() - h;
}

Vector2 FollowCamera::ClampToLevel(Vector2 p) const {
    if (!_hasBounds) return p;
    // In a level 16 wide the same view gives 10 to 6, an inverted range, so the camera rests at
    // the middle, 8.
    p.x = _xMin <= _xMax ? Mathf::Clamp(p.x, _xMin, _xMax) : (_xMin + _xMax) * 0.5f;
    p.y = _yMin <= _yMax ? Mathf::Clamp(p.y, _yMin, _yMax) : (_yMin + _yMax) * 0.5f;
    return p;
}

// Replaces a shake still running instead of adding to it.
void FollowCamera::Shake(Vector3 p) {
    _shakeIntensity = p.x;
    _shakeDuration = p.y;
    _shakeDecay = p.z;
}

void FollowCamera::FixedUpdate() {
    const float dt = Time::deltaTime();
    // Without taking off the last offset, the shake would feed into the smoothing and make the
    // camera drift.
    Vector3 pos = transform().position() - _shakeOffset;
    Transform* target = Target.get();
    if (FollowsPlayer && target) {
        Zoom();
        Vector3 t = target->position();
        float dx = t.x - _lastTargetPosition.x;
        // The movement of one step is compared with the trigger. A fast target moves the aim by
        // the full look distance at once, and SmoothDamp eases the camera there; a slow one lets
        // it shrink back to 0.
        if (std::fabs(dx) > LookAheadTrigger)
            _lookAheadPos = {Mathf::Sign(dx) * HorizontalLookDistance, 0, 0};
        else
            _lookAheadPos = {Mathf::MoveTowards(_lookAheadPos.x, 0, dt * ResetSpeed), 0, 0};
        Vector3 aim = t + _lookAheadPos + Vector3(0, 0, _offsetZ) + _lookDirectionModifier + CameraOffset;
        pos.x = Mathf::SmoothDamp(pos.x, aim.x, _currentVelocity.x, CameraSpeed, Mathf::Infinity, dt);
        pos.y = Mathf::SmoothDamp(pos.y, aim.y, _currentVelocity.y, CameraSpeed, Mathf::Infinity, dt);
        pos.z = aim.z;
        _lastTargetPosition = t;
    } else {
        GetLevelBounds();
    }
    Vector2 clamped = ClampToLevel({pos.x, pos.y});
    pos.x = clamped.x;
    pos.y = clamped.y;
    // Cleared even when no shake runs, so an old offset is not subtracted twice. The new one is
    // added after the clamp and is not limited by it.
    _shakeOffset = {};
    if (_shakeDuration > 0) {
        Vector2 r = Random::insideUnitCircle() * _shakeIntensity;
        _shakeOffset = {r.x, r.y, 0};
        _shakeDuration -= dt;
        _shakeIntensity = std::max(0.f, _shakeIntensity - _shakeDecay * dt);
    }
    transform().SetPosition(pos + _shakeOffset);
}
