/*
 * Drives a sliding boss bar whose fill is the x scale of a white and a red bar. SetType picks the
 * active set from `bars` and copies its parts into the members that SetValue and SetValue2 then
 * work on, so the type has to be set before a value. Each value goes through SetPair, which ends
 * the pair's earlier animation and then either sets both scales or starts a coroutine.
 */
#include "screens/HealthBarBoss.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"
#include "platform/core/Transform.hpp"
#include "platform/tween/NamedTween.hpp"
#include "screens/HealthBarBossBar.hpp"

REGISTER_COMPONENT(HealthBarBoss);

namespace {
float ScaleX(GameObject* bar) { return bar ? bar->transform().localScale.x : 0.f; }
void SetScaleX(GameObject* bar, float x) {
    if (bar) bar->transform().localScale = Vector3(x, 1, 1);
}
// NaN needs its own test because std::clamp would hand it back unchanged.
float Clean(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }

// The lagging pair: the leading bar jumps to the value, the other one follows it step by step.
Routine AnimatePair(Ref<GameObject> white, Ref<GameObject> red, float v) {
    // Red at 0.4 and v = 0.7: white jumps to 0.7 and red climbs after it. With v = 0.2, red drops
    // at once and white drains down to it.
    if (v > ScaleX(red.get())) {
        SetScaleX(white.get(), v);
        while (red && ScaleX(red.get()) < v) {
            co_await WaitForFixedUpdate{};
            // The bar can be destroyed during the wait, so the handle is tested again before use.
            if (!red) break;
            // std::min stops the last step from passing v; std::max does the same on the way down.
            SetScaleX(red.get(), std::min(v, ScaleX(red.get()) + HealthBarBoss::kFillSpeed * Time::deltaTime()));
        }
    } else {
        SetScaleX(red.get(), v);
        while (white && ScaleX(white.get()) > v) {
            co_await WaitForFixedUpdate{};
            if (!white) break;
            SetScaleX(white.get(), std::max(v, ScaleX(white.get()) - HealthBarBoss::kDrainSpeed * Time::deltaTime()));
        }
    }
}
}  // namespace

void HealthBarBoss::Awake() {
    Hide(false);
    SetType(Kind::Davized);
}

void HealthBarBoss::Show(Kind kind, bool withAnimation) {
    // Ends a slide still under way, which would otherwise go on moving the bar against this call.
    NamedTween::Stop(gameObject());
    SetType(kind);
    if (withAnimation)
        NamedTween::MoveTo(gameObject(), {{"y", 0.f}, {"time", kSlide}, {"islocal", true}, {"easetype", std::string("easeOutBack")}});
    else
        transform().localPosition = Vector3(0, 0, 0);
    Trace::Event("boss_bar").Str("state", "shown").Int("kind", static_cast<int>(kind));
}

void HealthBarBoss::Hide(bool withAnimation) {
    NamedTween::Stop(gameObject());
    if (withAnimation)
        NamedTween::MoveTo(gameObject(),
                           {{"y", kHiddenY}, {"time", kSlide}, {"islocal", true}, {"easetype", std::string("easeInBack")}});
    else
        transform().localPosition = Vector3(0, kHiddenY, 0);
}

// The kind's number is the index into `bars`. A null entry is skipped, and a number past the end
// switches all sets off and leaves the members as they were.
void HealthBarBoss::SetType(Kind kind) {
    const int k = static_cast<int>(kind);
    for (int i = 0; i < int(bars.size()); ++i) {
        HealthBarBossBar* set = bars[i].get();
        if (!set) continue;
        if (i != k) {
            set->gameObject()->SetActive(false);
            continue;
        }
        set->gameObject()->SetActive(true);
        whiteBar = set->whiteBar;
        redBar = set->redBar;
        icon = set->icon;
        // Just a twin set has a second pair to take over.
        if (auto* twin = dynamic_cast<HealthBarBossBarTwin*>(set)) {
            whiteBar2 = twin->whiteBar2;
            redBar2 = twin->redBar2;
        }
    }
}

void HealthBarBoss::SetPair(GameObject* white, GameObject* red, Coroutine& routine, float v, bool withAnimation,
                            bool second) {
    // `routine` is the caller's own handle, one per pair, so a new value for one pair does not
    // stop the other. Two coroutines left on the same pair would pull its scales towards different
    // values.
    if (routine) StopCoroutine(routine);
    routine = Coroutine();
    if (white) NamedTween::Stop(white);
    if (red) NamedTween::Stop(red);
    if (withAnimation) {
        routine = StartCoroutine(second ? SetValue2Co(v) : SetValueCo(v));
    } else {
        SetScaleX(white, v);
        SetScaleX(red, v);
    }
}

void HealthBarBoss::SetValue(float v, bool withAnimation) {
    _value = Clean(v);
    SetPair(whiteBar.get(), redBar.get(), valueRoutine, _value, withAnimation, false);
}

void HealthBarBoss::SetValue2(float v, bool withAnimation) {
    SetPair(whiteBar2.get(), redBar2.get(), valueRoutine2, Clean(v), withAnimation, true);
}

// The handles are passed by value, so a running animation keeps its bars even if SetType changes
// the members meanwhile.
Routine HealthBarBoss::SetValueCo(float v) { return AnimatePair(whiteBar, redBar, v); }
Routine HealthBarBoss::SetValue2Co(float v) { return AnimatePair(whiteBar2, redBar2, v); }

void HealthBarBoss::Fields(Archive& a) {
    a("bars", bars)("whiteBars", whiteBars)("redBars", redBars);
}
