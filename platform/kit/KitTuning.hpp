#pragma once

// Every tuning value of the platformer kit, in one place. The feel aimed for is tight and
// predictable: the character starts and stops at once on the ground (no slide), jumps to a
// fixed height, can shorten a jump by letting go, and falls at a capped speed.
namespace KitTuning {

// Character movement (world units and seconds).
inline constexpr float Gravity = -45.f;         // units/s^2, scaled by the controller's gravity scale
inline constexpr float MaxFallSpeed = 22.f;     // units/s
inline constexpr float WalkSpeed = 6.f;         // units/s at full input
inline constexpr float RunFactor = 1.5f;        // running speed over walking speed
inline constexpr float JumpHeight = 2.4f;       // units, for every jump of a double jump too
inline constexpr float JumpCutFactor = 0.4f;    // part of the rising speed kept when the jump is let go
inline constexpr float AirAcceleration = 90.f;  // units/s^2 towards the input speed in the air
inline constexpr float CoyoteTime = 0.07f;      // a ground jump still counts this long after walking off
inline constexpr float JumpBufferTime = 0.1f;   // a press this long before landing jumps on landing
inline constexpr float DropThroughTime = 0.25f; // longest a drop-through ignores its platform
inline constexpr float LookUpThreshold = 0.5f;  // vertical input above which a grounded character looks up
inline constexpr int MaxHealth = 1;

// Raycast controller.
inline constexpr float SkinWidth = 0.02f;        // rays start this far inside the box
inline constexpr int RaysPerSide = 3;            // per moving side: both ends and the middle
inline constexpr float MaxOverlapResolve = 0.5f; // deeper overlaps are not pushed out
inline constexpr float GroundNormalMinY = 0.7f;  // steeper surfaces are walls, not ground

// Camera base.
inline constexpr float CameraZoom = 5.4f;           // half the visible height, standing and at speed
inline constexpr float CameraLookDistance = 2.f;   // look-ahead in the direction of motion
inline constexpr float CameraLookAheadTrigger = 0.05f;
inline constexpr float CameraResetSpeed = 0.5f;
inline constexpr float CameraSpeed = 0.2f;          // follow smoothing time
inline constexpr float CameraZoomSpeed = 0.4f;      // zoom smoothing time
inline constexpr float CameraFullZoomSpeed = 10.f;  // horizontal speed that gives the maximum zoom
inline constexpr float CameraVerticalLook = 2.f;    // look up / look down distance

}  // namespace KitTuning
