#pragma once
#include <cstdint>

// The game clock. Set by the engine at the start of every frame and physics step.
class Time {
public:
    // Scaled time of this frame: min(real frame time, maximumDeltaTime) x timeScale; inside a
    // physics-step callback, the physics step length.
    static float deltaTime();
    static float unscaledDeltaTime();  // real frame time, not capped
    static float smoothDeltaTime();
    static float time();               // scaled seconds since start
    static float unscaledTime();       // real seconds since start
    static double realtimeSinceStartup();
    static float fixedDeltaTime();
    static float fixedTime();
    static int64_t frameCount();
    static bool inFixedTimeStep();

    static float timeScale();
    static void SetTimeScale(float scale);  // negative values are refused
    static void SetFixedDeltaTime(float step);  // a step <= 0 is refused
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float step);  // a step <= 0 is refused

    static void Reset();  // engine start and tests
    // The frame clocks in double precision, for waits.
    static double frameTimeExact() { return time_; }
    static double unscaledTimeExact() { return unscaledTime_; }

    // Engine side.
    static void BeginFrame(double realDt);
    static void BeginFixedStep();
    static void EndFixedStep();

private:
    static inline float timeScale_ = 1.f;
    static inline float fixedDelta_ = 0.02f;
    static inline float maxDelta_ = 1.f / 3.f;
    static inline float delta_ = 0, unscaledDelta_ = 0, smoothDelta_ = 1.f / 60.f;
    static inline double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    static inline int64_t frame_ = 0;
    static inline bool inFixed_ = false;
};
