#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/kit/KitTuning.hpp"

class Camera;
class LevelLimitsBox;
class RaycastController;

// Moves the orthographic Camera on its object after a target (the current player): a
// horizontal look-ahead in the direction of motion, a zoom that widens with speed, a shake,
// and a clamp that keeps the camera's view inside the level-limits box.
class FollowCamera : public Component {
    VOVIV_COMPONENT(FollowCamera, Component)
public:
    bool FollowsPlayer = true;
    float HorizontalLookDistance = KitTuning::CameraLookDistance;
    Vector3 CameraOffset;
    float LookAheadTrigger = KitTuning::CameraLookAheadTrigger;
    float ResetSpeed = KitTuning::CameraResetSpeed;
    float CameraSpeed = KitTuning::CameraSpeed;
    float MinimumZoom = KitTuning::CameraZoom;
    float MaximumZoom = KitTuning::CameraZoom;
    float ZoomSpeed = KitTuning::CameraZoomSpeed;
    float ManualUpDownLookDistance = KitTuning::CameraVerticalLook;

    TransformRef Target;
    Ref<RaycastController> TargetController;
    Ref<LevelLimitsBox> Bounds;

    void Fields(Archive& a) override {
        a("FollowsPlayer", FollowsPlayer)("HorizontalLookDistance", HorizontalLookDistance)("CameraOffset", CameraOffset)(
            "LookAheadTrigger", LookAheadTrigger)("ResetSpeed", ResetSpeed)("CameraSpeed", CameraSpeed)(
            "MinimumZoom", MinimumZoom)("MaximumZoom", MaximumZoom)("ZoomSpeed", ZoomSpeed)(
            "ManualUpDownLookDistance", ManualUpDownLookDistance);
    }

    // Takes the camera, the current player as target and the bounds tagged "LevelBounds",
    // leaves its parent, and zooms once (which computes the clamp range).
    void Start() override;
    void FixedUpdate() override;

    // Speed zoom: sets the camera's size, then the clamp range.
    virtual void Zoom();
    // Recomputes the clamp range from the bounds, the camera's size and its aspect.
    virtual void GetLevelBounds();
    // (intensity, duration, decay per second of the intensity).
    virtual void Shake(Vector3 shakeParameters);
    virtual void LookUp() { _lookDirectionModifier = {0, ManualUpDownLookDistance, 0}; }
    virtual void LookDown() { _lookDirectionModifier = {0, -ManualUpDownLookDistance, 0}; }
    virtual void ResetLook() { _lookDirectionModifier = {}; }

    Camera* EngineCamera() const { return _camera.get(); }
    float CurrentZoom() const { return _currentZoom; }
    // A point clamped into the range the camera centre may take; a range narrower than the
    // view keeps the centre of the bounds.
    Vector2 ClampToLevel(Vector2 p) const;
    void TargetCurrentPlayer();

protected:
    Ref<Camera> _camera;
    float _xMin = -Mathf::Infinity, _xMax = Mathf::Infinity, _yMin = -Mathf::Infinity, _yMax = Mathf::Infinity;
    bool _hasBounds = false;
    float _offsetZ = 0;
    Vector3 _lastTargetPosition;
    Vector3 _currentVelocity;
    Vector3 _lookAheadPos;
    Vector3 _lookDirectionModifier;
    float _shakeIntensity = 0, _shakeDuration = 0, _shakeDecay = 0;
    Vector3 _shakeOffset;  // applied on top of the camera's place, taken off again next step
    float _currentZoom = KitTuning::CameraZoom;
    float _zoomVelocity = 0;
};
