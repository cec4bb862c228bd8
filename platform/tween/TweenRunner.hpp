#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Object.hpp"
#include "platform/tween/Ease.hpp"

enum class LoopType { None, Loop, PingPong };

// One running tween of either style. The runner advances them after the late frame callbacks.
struct TweenCore {
    // The object a named tween moves: its tweens stop with it, and hold while it is inactive.
    Ref<GameObject> object;
    bool holdWhileInactive = false;
    // What a fluent tween is keyed by, for Kill(target); held weakly.
    const Object* key = nullptr;
    std::weak_ptr<int> keyLife;
    std::string kind;  // "move", "scale", "rotate", "fade", "shake...", "by": for conflicts
    std::string name;  // the "name" key

    float duration = 1, delay = 0;
    double elapsed = 0;
    Ease ease = Ease::OutExpo;
    LoopType loop = LoopType::None;
    bool ignoreTimeScale = false;
    bool paused = false, started = false, done = false, completed = false, fresh = true;

    std::function<void()> onStart;         // captures start values
    std::function<void(float)> apply;      // eased progress
    std::function<void()> onComplete;
    std::function<void()> onConflict;      // a newer tween of the same kind replaced this one

    bool keyAlive() const { return key == nullptr || !keyLife.expired(); }
    // Its target is gone: nothing of it may run any more.
    bool targetGone() const { return !keyAlive() || (holdWhileInactive && !object); }
    // What its errors are logged with: the object it moves, or its target.
    const Object* owner() const { return object ? object.get() : keyAlive() ? key : nullptr; }
    // Ends it; with `complete`, at its end value and with its completion.
    void Finish(bool complete);
};

class TweenRunner {
public:
    static TweenRunner& Get();
    void Add(std::shared_ptr<TweenCore> t);
    void Update();
    template <class F>
    void ForEach(F&& f) {
        for (auto& t : tweens_)
            if (!t->done) f(*t);
    }
    size_t activeCount() const;
    void Clear() { tweens_.clear(); }

private:
    TweenRunner() = default;
    void Step(TweenCore& t);
    std::vector<std::shared_ptr<TweenCore>> tweens_;
    bool hooked_ = false;
};
