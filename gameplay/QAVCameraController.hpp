#pragma once
#include "platform/core/Math.hpp"
#include "platform/kit/FollowCamera.hpp"
#include "platform/tween/Ease.hpp"

class IVibrationDevice;
class LevelLimitsBox;

// The level camera: follows the player with a look-ahead, widens with his speed, stays in the
// level's bounds box, shakes (and rumbles the controller), and lets level scripts take over:
// cinematic mode, an animated move, an animated zoom and an animated change of bounds box.
class QAVCameraController : public FollowCamera {
    VOVIV_COMPONENT(QAVCameraController, FollowCamera)
public:
    static constexpr float SHAKE_MULTIPLIER = 1.5f;
    static inline float DEFAULT_STAGE_WIDTH = 19.2f;
    static inline float DEFAULT_STAGE_HEIGHT = 10.8f;

    float _Zoom = 5.4f;
    bool PrevFollowsPlayer = false;
    Vector3 _lastPosition;
    Vector3 fixedLookAhead;
    float ortographicSizeFactor = 1;
    bool isCinematicMode = false;
    bool isZoomAnimation = false;
    bool isMoveAnimation = false;
    bool isZoomAnimationAndStillFollowsPlayer = false;
    bool isAvoidCharLostOnJumpDown = true;
    IVibrationDevice* _VibrationDevice = nullptr;  // not owned: the virtual input's device
    Vector3 shakeFactorPosition;
    float posX = 0, posY = 0, posZ = 0;
    Vector3 newCameraPosition;

    void Fields(Archive& a) override {
        FollowCamera::Fields(a);
        a("_Zoom", _Zoom)("fixedLookAhead", fixedLookAhead)("isAvoidCharLostOnJumpDown", isAvoidCharLostOnJumpDown);
    }

    // The zoom last pinned by a level; writing pins the minimum and maximum zoom to it.
    float cameraZoom() const { return _Zoom; }
    void SetCameraZoom(float v);

    void StartCinematicMode(float closeRatio);
    void StopCinematicMode(bool setPlayerIdleTimeoutEnabled);
    void InitQAVCamera() { isCinematicMode = false; }

    // (intensity, duration, decay).
    void Shake(Vector3 shakeParameters) override;
    void StopShake() { Shake(Vector3{}); }
    void Pause();    // the rumble
    void UnPause();

    void MoveTo(Vector3 position, float duration, Ease easeType = Ease::Linear);  // always linear
    void ZoomTo(float zoom, float duration, bool stillFollowsPlayer);
    void StopZoom();  // ends a running ZoomTo where it stands
    void ChangeLevelBounds(LevelLimitsBox* newLevelBound);
    void ChangeLevelBounds(LevelLimitsBox* newLevelBound, float zoom, float duration);
    // Where the follow would put the camera inside `levelBound` at `zoom`.
    Vector2 GetCameraPosition(LevelLimitsBox* levelBound, float zoom);
    void UpdateTarget() { TargetCurrentPlayer(); }
    void FinishLevel(float duration, Color faderColor);

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void Zoom() override;

    Routine MoveToCo(Vector3 position, float duration, Ease easeType);
    Routine ZoomToCo(float zoom, float duration, bool stillFollowsPlayer);
    Routine ChangeLevelBoundsCo(LevelLimitsBox* newLevelBound, float zoom, float duration);
    Routine FinishLevelCo(float duration, Color faderColor);

private:
    // Follow steps from the look-ahead to the smoothed aim; fills newCameraPosition.
    void FollowAim();
    Vector3 RestPosition() const;  // the camera's place without this step's shake
    void PinZoom(float z);
    void NextShakeOffset();
    void PlaceCamera();

    bool placed_ = false;  // the follow has put the camera somewhere at least once
};
