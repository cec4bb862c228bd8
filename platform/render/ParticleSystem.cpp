/*
 * Simulates particles in world space: Update turns elapsed time into whole emissions, ages and
 * moves the live particles and removes the expired ones, and Draw shows each as a fading ellipse
 * or square. The playing state governs timed emission alone, so Emit works at any time and live
 * particles move on after Stop. Pausing halts Update altogether until Play or Stop.
 */
#include "platform/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"

REGISTER_COMPONENT(ParticleSystem);

void ParticleSystem::Fields(Archive& a) {
    Super::Fields(a);
    a("playOnAwake", playOnAwake)("loop", loop)("duration", duration)("startLifetime", startLifetime)(
        "startSpeed", startSpeed)("startSize", startSize)("startColor", startColor)("gravityModifier", gravityModifier)(
        "shapeRadius", shapeRadius)("maxParticles", maxParticles)("emissionEnabled", emission.enabled)(
        "rateOverTime", emission.rateOverTime);
}

float ParticleSystem::Next() {
    // Wraps modulo 2^32. The top 24 bits are used, which a float holds exactly, so the result
    // stays below 1.
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    playing_ = paused_ = false;
    if (playOnAwake) Play();
}

// Cleared when switched off rather than on, so that a burst emitted by a parent's enable
// callback, which runs before its children's, survives the children being switched on.
void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    Clear();
}

void ParticleSystem::Play() {
    // After a pause in mid-cycle the clock and the owed fraction go on from where they were.
    if (!playing_) time_ = 0, owed_ = 0;
    playing_ = true;
    paused_ = false;
}

void ParticleSystem::Pause() {
    if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    paused_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    Vector3 origin = gameObject() ? transform().position() : Vector3{};
    for (int i = 0; i < count; ++i) {
        ++emitted_;
        // Counted above even when the limit drops it, so emittedCount can exceed what was ever
        // alive.
        if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) continue;
        // The square root spreads the starts evenly by area; a plain factor would crowd them at
        // the centre.
        float a = Next() * 2 * Mathf::PI, r = shapeRadius * std::sqrt(Next());
        Vector2 dir{std::cos(a), std::sin(a)};
        particles_.push_back({Vector2(origin) + dir * r, dir * (startSpeed * (0.5f + Next() * 0.5f)), 0,
                              startLifetime * (0.75f + Next() * 0.25f), startSize});
    }
}

void ParticleSystem::Update() {
    if (paused_) return;
    float dt = Time::deltaTime();
    if (playing_ && emission.enabled) {
        float active = dt;
        // Without loop, the frame that crosses the end owes only its part before duration.
        if (!loop) active = std::max(0.f, std::min(dt, duration - time_));
        // The fraction carries over: at 10 a second and frames of 0.016 s each owes 0.16, so the
        // seventh reaches 1.12, emits one particle and keeps 0.12.
        owed_ += active * std::max(0.f, emission.rateOverTime);
        int n = static_cast<int>(owed_);
        owed_ -= n;
        if (n > 0) Emit(n);
    }
    time_ += dt;
    if (playing_ && !loop && time_ >= duration) playing_ = false;
    const float g = -9.81f * gravityModifier;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y += g * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return Renderer::bounds();
    // Encloses the particles' centres; their size is not added.
    Bounds b(particles_[0].position, {});
    for (auto& p : particles_) b.Encapsulate(p.position);
    return b;
}

void ParticleSystem::Draw(RenderDevice& device) {
    float ppu = device.pixelsPerUnit();
    for (auto& p : particles_) {
        Color c = startColor;
        c.a *= 1.f - p.age / std::max(p.lifetime, 1e-4f);
        float s = std::max(1.f, p.size * ppu);
        Vector2 px = device.WorldToPixel(p.position);
        // Round drops and puffs; a speck of a pixel or two stays a square.
        if (s >= 3) device.FillEllipse(px, {s / 2, s / 2}, 0, c);
        else device.FillRect({px.x - s / 2, px.y - s / 2, s, s}, c);
    }
}
