#pragma once
#include <functional>
#include <memory>

#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"
#include "platform/tween/Ease.hpp"

class AudioSource;
struct TweenCore;

// A fluent tween: configure with the setters, keep it to pause, resume or kill it.
// Start values are taken when it starts (after its delay). It runs on the scaled game clock
// unless SetUpdate(true), and keeps running on inactive objects; a destroyed target ends it.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetUpdate(bool independentOfTimeScale);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& OnComplete(std::function<void()> fn);

    void Kill(bool complete = false);
    void Pause();
    void Play();
    bool IsActive() const;   // not yet ended or killed
    bool IsPlaying() const;  // active and not paused
    bool IsComplete() const;

private:
    std::shared_ptr<TweenCore> core_;
};

namespace Tween {
inline constexpr Ease kDefaultEase = Ease::OutQuad;

TweenHandle Move(GameObject* go, Vector3 to, float duration);        // world position
TweenHandle MoveLocal(GameObject* go, Vector3 to, float duration);
TweenHandle Rotate(GameObject* go, Vector3 euler, float duration);   // world angles, the shorter way
// The alpha of a sprite, material, text or image component (see AlphaTargets).
TweenHandle Fade(Component* target, float alpha, float duration);
TweenHandle Volume(AudioSource* source, float volume, float duration);
// Any float of a target object.
TweenHandle To(Object* target, std::function<float()> get, std::function<void(float)> set, float to, float duration);

// Ends every fluent tween of the target (an object's moves and rotations go by its GameObject);
// with `complete`, at their end values and with their completions. Returns how many.
int Kill(const Object* target, bool complete = false);
// Sets the defaults up once (start of the game); safe to call again.
void Init();
}  // namespace Tween
