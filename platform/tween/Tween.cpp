/*
 * Fluent tweens that move, rotate, fade or change a float over time. Creation builds a core tied
 * to its target by a weak life token, attaches start and apply closures, adds it to the runner and
 * returns a handle sharing that core. The handle's setters still work after the tween was added
 * because the runner reads the core's fields on each step. Fade and Volume are thin layers over
 * To, and a handle without a core ignores calls.
 */
#include "platform/tween/Tween.hpp"

#include <cmath>

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Log.hpp"
#include "platform/tween/AlphaTargets.hpp"
#include "platform/tween/TweenRunner.hpp"

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (core_) core_->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool independent) {
    if (core_) core_->ignoreTimeScale = independent;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    // NaN fails the test too and becomes 0.
    if (core_) core_->delay = seconds > 0 ? seconds : 0;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (core_) core_->onComplete = std::move(fn);
    return *this;
}
void TweenHandle::Kill(bool complete) {
    if (core_) core_->Finish(complete);
}
void TweenHandle::Pause() {
    if (core_) core_->paused = true;
}
void TweenHandle::Play() {
    if (core_) core_->paused = false;
}
// Asks the life token as well, so it turns false once the target is gone, even before the runner's
// next step notices.
bool TweenHandle::IsActive() const { return core_ && !core_->done && core_->keyAlive(); }
bool TweenHandle::IsPlaying() const { return IsActive() && !core_->paused; }
bool TweenHandle::IsComplete() const { return core_ && core_->completed; }

namespace {
// A null key counts as alive, so such a tween runs until it ends by itself or is killed. Negative
// or NaN durations become 0, which ends the tween on its first step after the delay.
std::shared_ptr<TweenCore> Core(const Object* key, float duration) {
    auto t = std::make_shared<TweenCore>();
    t->key = key;
    if (key) t->keyLife = key->LifeToken();
    t->duration = std::isnan(duration) || duration < 0 ? 0 : duration;
    t->ease = Tween::kDefaultEase;
    return t;
}

// The last parameter selects the property: 0 is world position, 1 local position, anything else
// world angles.
TweenHandle Vec(GameObject* go, Vector3 to, float duration, int what) {
    if (!go) {
        Debug::LogWarning("Tween: no object");
        return {};
    }
    auto t = Core(go, duration);
    auto from = std::make_shared<Vector3>();
    auto target = std::make_shared<Vector3>(to);
    TweenCore* raw = t.get();
    // The cast holds because the key is the go passed to Core, and the runner checks that it still
    // lives before calling.
    t->onStart = [=] {
        auto* g = static_cast<const GameObject*>(raw->key);
        const Transform& tr = g->transform();
        *from = what == 0 ? tr.position() : what == 1 ? tr.localPosition : tr.eulerAngles();
        if (what == 2) {
            auto shortest = [](float f, float a) {
                // From 10 to 350 is +340, corrected to -20, so the target becomes -10 and the turn
                // takes the short way.
                float d = std::fmod(a - f, 360.f);
                if (d > 180) d -= 360;
                if (d < -180) d += 360;
                return f + d;
            };
            *target = {shortest(from->x, to.x), shortest(from->y, to.y), shortest(from->z, to.z)};
        }
    };
    t->apply = [=](float e) {
        auto* g = const_cast<GameObject*>(static_cast<const GameObject*>(raw->key));
        Vector3 v = *from + (*target - *from) * e;
        if (what == 0) g->transform().SetPosition(v);
        else if (what == 1) g->transform().localPosition = v;
        else g->transform().SetEulerAngles(v);
    };
    TweenRunner::Get().Add(t);
    return TweenHandle(t);
}
}  // namespace

namespace Tween {
TweenHandle Move(GameObject* go, Vector3 to, float duration) { return Vec(go, to, duration, 0); }
TweenHandle MoveLocal(GameObject* go, Vector3 to, float duration) { return Vec(go, to, duration, 1); }
TweenHandle Rotate(GameObject* go, Vector3 euler, float duration) { return Vec(go, euler, duration, 2); }

TweenHandle To(Object* target, std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    auto t = Core(target, duration);
    auto from = std::make_shared<float>(0.f);
    t->onStart = [from, get] { *from = get(); };
    t->apply = [from, set, to](float e) { set(*from + (to - *from) * e); };
    TweenRunner::Get().Add(t);
    return TweenHandle(t);
}

TweenHandle Fade(Component* target, float alpha, float duration) {
    const AlphaTargets::Accessor* acc = AlphaTargets::Find(target);
    if (!acc) {
        Debug::LogWarning(target ? std::string("Tween.Fade: ") + target->ClassName() + " has no alpha" : "Tween.Fade: no target");
        return {};
    }
    return To(target, [target, acc] { return acc->get(*target); }, [target, acc](float a) { acc->set(*target, a); },
              alpha, duration);
}

TweenHandle Volume(AudioSource* source, float volume, float duration) {
    if (!source) {
        Debug::LogWarning("Tween.Volume: no audio source");
        return {};
    }
    return To(source, [source] { return source->volume(); }, [source](float v) { source->SetVolume(v); }, volume,
              duration);
}

int Kill(const Object* target, bool complete) {
    if (!target) return 0;
    // Collected first, since finishing runs callbacks that may add tweens, and growing the
    // runner's list while ForEach walks it would invalidate the loop.
    std::vector<TweenCore*> hit;
    TweenRunner::Get().ForEach([&](TweenCore& t) {
        // A new object can reuse a dead one's address; the life check keeps the dead one's tweens
        // from matching.
        if (t.key == target && t.keyAlive()) hit.push_back(&t);
    });
    for (TweenCore* t : hit) t->Finish(complete);
    return static_cast<int>(hit.size());
}

void Init() {}
}  // namespace Tween
