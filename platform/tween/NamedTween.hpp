#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"

// A value of a named tween parameter.
using TweenValue = std::variant<float, int, bool, std::string, Vector3, Object*>;

// The parameters of a named tween: {{"y", 2.f}, {"time", 0.5f}, {"easetype", "easeInQuad"}}.
// Keys: "time" (default 1 s), "speed" (moves: units per second, instead of "time"), "delay"
// (a negative delay starts at once), "easetype" (default easeOutExpo), "looptype" ("none",
// "loop", "pingPong"), "oncomplete" (a handler name), "oncompletetarget" (default: the tweened
// object), "oncompleteparams" (its one argument), "islocal", "ignoretimescale", "name",
// "includechildren" (fades, default true); per tween "position"/"amount"/"scale"/"rotation"/
// "alpha" and "x", "y", "z".
class TweenArgs {
public:
    TweenArgs() = default;
    TweenArgs(std::initializer_list<std::pair<std::string, TweenValue>> items) : items_(items) {}
    TweenArgs& Set(std::string key, TweenValue v);
    const TweenValue* Find(std::string_view key) const;
    const std::vector<std::pair<std::string, TweenValue>>& items() const { return items_; }

private:
    std::vector<std::pair<std::string, TweenValue>> items_;
};

// Tweens of an object's transform and alpha by named parameters. They run on scaled time unless
// "ignoretimescale", hold while their object is inactive, and end with it. A new absolute tween
// of a kind (move, scale, rotate, fade) replaces a running one of that kind on the same object;
// relative ones (MoveBy, RotateBy) add up.
namespace NamedTween {
void MoveTo(GameObject* go, const TweenArgs& args);
void MoveFrom(GameObject* go, const TweenArgs& args);
void MoveBy(GameObject* go, const TweenArgs& args);
void ScaleTo(GameObject* go, const TweenArgs& args);
void ScaleFrom(GameObject* go, const TweenArgs& args);
void RotateTo(GameObject* go, const TweenArgs& args);  // degrees, the shorter way round
void RotateBy(GameObject* go, const TweenArgs& args);  // degrees
void ShakePosition(GameObject* go, const TweenArgs& args);
void ShakeScale(GameObject* go, const TweenArgs& args);
void ShakeRotation(GameObject* go, const TweenArgs& args);
// Alpha of every registered alpha component of the object and its children (texts included).
void FadeTo(GameObject* go, const TweenArgs& args);
void FadeFrom(GameObject* go, const TweenArgs& args);

// Ends the object's tweens where they stand, without their completions.
void Stop(GameObject* go, bool includeChildren = false);
void StopByName(std::string_view name);
int Count(GameObject* go, bool includeChildren = false);
}  // namespace NamedTween
