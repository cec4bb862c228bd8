#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/Renderer.hpp"

// A simple emitter: particles are small squares that leave from a circle around the object,
// drift, fall with gravity and fade out. Restarts when its object is switched on again.
class ParticleSystem : public Renderer {
    VOVIV_COMPONENT(ParticleSystem, Renderer)
public:
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;  // particles a second while playing
    };
    EmissionModule emission;
    bool playOnAwake = true;
    bool loop = true;
    float duration = 5;       // seconds of one cycle; without loop it stops emitting after it
    float startLifetime = 1;
    float startSpeed = 2;
    float startSize = 0.15f;
    Color startColor = Color::white();
    float gravityModifier = 0;
    float shapeRadius = 0.2f;
    int maxParticles = 1000;

    void Play();
    void Pause();
    void Stop(bool clear = false);  // stops emitting; live particles finish unless cleared
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    int64_t emittedCount() const { return emitted_; }  // every particle ever emitted

    Bounds bounds() const override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(Archive& a) override;

protected:
    void Draw(RenderDevice& device) override;

private:
    struct Particle {
        Vector2 position, velocity;
        float age, lifetime, size;
    };
    float Next();  // 0..1, own sequence: particles never move the game's random numbers
    std::vector<Particle> particles_;
    bool playing_ = false, paused_ = false;
    float time_ = 0, owed_ = 0;
    int64_t emitted_ = 0;
    uint32_t seed_ = 0x9e3779b9u;
};
