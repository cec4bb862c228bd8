/*
 * Keeps the game clock in static state. BeginFrame advances the frame clocks, while BeginFixedStep
 * and EndFixedStep bracket a physics step, during which deltaTime() and time() answer from the
 * fixed clock. The setters log a bad value and keep the old one.
 */
#include "platform/core/Time.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.hpp"

float Time::deltaTime() { return inFixed_ ? fixedDelta_ : delta_; }
float Time::unscaledDeltaTime() { return unscaledDelta_; }
float Time::smoothDeltaTime() { return smoothDelta_; }
float Time::time() { return static_cast<float>(inFixed_ ? fixedTime_ : time_); }
float Time::unscaledTime() { return static_cast<float>(unscaledTime_); }
double Time::realtimeSinceStartup() { return unscaledTime_; }
float Time::fixedDeltaTime() { return fixedDelta_; }
float Time::fixedTime() { return static_cast<float>(fixedTime_); }
int64_t Time::frameCount() { return frame_; }
bool Time::inFixedTimeStep() { return inFixed_; }
float Time::timeScale() { return timeScale_; }
float Time::maximumDeltaTime() { return maxDelta_; }

void Time::SetTimeScale(float scale) {
    // The negated comparison also refuses NaN, for which `scale < 0` would be false.
    if (!(scale >= 0.f) || !std::isfinite(scale)) {
        Debug::LogError("Time.timeScale must be a finite value of 0 or more");
        return;
    }
    timeScale_ = scale;
}

void Time::SetFixedDeltaTime(float step) {
    if (!(step > 0.f) || !std::isfinite(step)) {
        Debug::LogError("Time.fixedDeltaTime must be greater than 0");
        return;
    }
    fixedDelta_ = step;
}

void Time::SetMaximumDeltaTime(float step) {
    if (!(step > 0.f) || !std::isfinite(step)) {
        Debug::LogError("Time.maximumDeltaTime must be greater than 0");
        return;
    }
    maxDelta_ = step;
}

void Time::Reset() {
    timeScale_ = 1.f;
    fixedDelta_ = 0.02f;
    maxDelta_ = 1.f / 3.f;
    delta_ = unscaledDelta_ = 0;
    smoothDelta_ = 1.f / 60.f;
    time_ = unscaledTime_ = fixedTime_ = 0;
    frame_ = 0;
    inFixed_ = false;
}

void Time::BeginFrame(double realDt) {
    if (!(realDt >= 0) || !std::isfinite(realDt)) realDt = 0;
    ++frame_;
    unscaledDelta_ = static_cast<float>(realDt);
    // Capped first, then scaled: a 0.5 s frame at the default cap and scale 2 gives 1/3 x 2, about
    // 0.67 s.
    delta_ = std::min(unscaledDelta_, maxDelta_) * timeScale_;
    // Moves a fifth of the way to the new value, so one long frame shows only in part.
    smoothDelta_ = smoothDelta_ + (delta_ - smoothDelta_) * 0.2f;
    time_ += delta_;
    unscaledTime_ += realDt;
}

void Time::BeginFixedStep() {
    inFixed_ = true;
    fixedTime_ += fixedDelta_;
}

void Time::EndFixedStep() { inFixed_ = false; }
