/*
 * Advances tweens once a frame. The first Add hooks Update into the engine; Update steps each
 * tween that is not done and afterwards erases those marked done. Finishing, stopping or replacing
 * a tween just sets that flag, and its entry stays until a pass is over.
 */
#include "platform/tween/TweenRunner.hpp"

#include <cmath>
#include <exception>

#include "platform/core/Engine.hpp"
#include "platform/core/Guard.hpp"
#include "platform/core/Time.hpp"

namespace {
void Guarded(const TweenCore& t, const char* what, const std::function<void()>& f) {
    if (f) GuardedCall(t.owner(), what, f);
}
void Apply(TweenCore& t, float e) {
    if (t.apply) GuardedCall(t.owner(), "tween", [&] { t.apply(e); });
}
}  // namespace

void TweenCore::Finish(bool complete) {
    if (done) return;
    // Set before any callback, so a callback that finishes the same tween again returns at once.
    done = true;
    if (!complete || targetGone()) return;
    completed = true;
    // A tween killed with completion during its delay still needs onStart, because apply reads the
    // values it captures.
    if (!started) {
        started = true;
        Guarded(*this, "tween start", onStart);
    }
    // A ping-pong comes to rest at its starting value, other tweens at their goal.
    Apply(*this, loop == LoopType::PingPong ? 0.f : 1.f);
    Guarded(*this, "tween completion", onComplete);
}

TweenRunner& TweenRunner::Get() {
    static TweenRunner r;
    return r;
}

void TweenRunner::Add(std::shared_ptr<TweenCore> t) {
    if (!hooked_) {
        hooked_ = true;
        Engine::Get().AddHook(EnginePhase::AfterLateUpdate, [this] { Update(); });
        Engine::Get().AddSceneSwitchHook([this](const std::string& scene) {
            if (scene.empty()) Clear();
        });
    }
    // Runs before the new tween joins the list, so it cannot match itself. The older one ends now,
    // even if the new one has a delay.
    if (!t->kind.empty()) {
        for (auto& o : tweens_)
            if (!o->done && o->kind == t->kind && o->object && o->object == t->object && o->key == t->key) {
                o->done = true;
                Guarded(*o, "tween", o->onConflict);
            }
    }
    tweens_.push_back(std::move(t));
}

size_t TweenRunner::activeCount() const {
    size_t n = 0;
    for (auto& t : tweens_) n += !t->done;
    return n;
}

void TweenRunner::Update() {
    // Tweens started by a completion join in this pass, without time.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // The index and the copied pointer both survive a callback that adds a tween and makes the
        // list reallocate.
        std::shared_ptr<TweenCore> t = tweens_[i];
        if (!t->done) Step(*t);
    }
    std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& t) { return t->done; });
}

void TweenRunner::Step(TweenCore& t) {
    if (t.targetGone()) {
        t.done = true;  // its target is gone
        return;
    }
    if (t.holdWhileInactive && !t.object->activeInHierarchy()) return;
    if (t.paused) return;
    double dt = t.fresh ? 0.0 : (t.ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
    t.fresh = false;
    t.elapsed += dt;
    if (t.elapsed < t.delay) return;
    if (!t.started) {
        t.started = true;
        Guarded(t, "tween start", t.onStart);
        if (t.done || t.targetGone()) return;
    }
    // Time past the delay counts: with a delay of 0.5 and 0.6 elapsed, a 1 s tween is at 0.1.
    double run = t.elapsed - t.delay;
    double u = t.duration > 0 ? run / t.duration : 1.0;
    if (t.loop == LoopType::None) {
        if (u >= 1) {
            t.done = t.completed = true;
            Apply(t, 1.f);
            Guarded(t, "tween completion", t.onComplete);
            return;
        }
        Apply(t, Evaluate(t.ease, static_cast<float>(u)));
        return;
    }
    if (t.duration <= 0) return;  // an endless loop of no length has nothing to show
    double cycle = std::floor(u);
    float phase = static_cast<float>(u - cycle);
    // At u = 1.25 the cycle is 1, so phase 0.25 turns into 0.75 on the way back.
    if (t.loop == LoopType::PingPong && static_cast<int64_t>(cycle) % 2 == 1) phase = 1 - phase;
    Apply(t, Evaluate(t.ease, phase));
}
