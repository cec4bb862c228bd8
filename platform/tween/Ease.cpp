/*
 * Maps linear progress from 0 to 1 onto an eased value, and finds a curve by its name. Bounce and
 * elastic are written once in their Out form; the In form is that curve turned round, and InOut
 * joins half-size copies of both at 0.5. Back and elastic curves leave the 0 to 1 range on the
 * way.
 */
#include "platform/tween/Ease.hpp"

#include <cctype>
#include <cmath>
#include <string>

namespace {
constexpr float kPi = 3.14159265358979f;
// Sets how far the back curves overshoot: InBack at 0.5 gives about -0.088.
constexpr float kBack = 1.70158f;

// Four parabolas of equal steepness. Each shift and lift makes neighbours meet at 1, where the
// bounce hits. For t = 0.5 the second applies: the shift leaves about -0.045, and the result is
// 0.765625.
float OutBounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float OutElastic(float t) {
    // The ends are returned exactly, as the formula would still be about 0.0005 above 1 at t = 1.
    if (t <= 0 || t >= 1) return t <= 0 ? 0.f : 1.f;
    const float p = 0.3f;
    return std::pow(2.f, -10 * t) * std::sin((t - p / 4) * (2 * kPi) / p) + 1;
}
}  // namespace

float Evaluate(Ease e, float t) {
    // Progress outside the range is held at the ends, so a late frame cannot run past the final
    // value.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { float u = 1 - t; return 1 - u * u * u; }
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        // Without the special case the curve would start at 2^-10, about 0.001, instead of 0.
        case Ease::InExpo: return t <= 0 ? 0.f : std::pow(2.f, 10 * (t - 1));
        case Ease::OutExpo: return t >= 1 ? 1.f : 1 - std::pow(2.f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0 || t >= 1) return t;
            return t < 0.5f ? 0.5f * std::pow(2.f, 20 * t - 10) : 1 - 0.5f * std::pow(2.f, -20 * t + 10);
        case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: { float u = t - 1; return u * u * ((kBack + 1) * u + kBack) + 1; }
        case Ease::InOutBack: {
            // The larger overshoot makes up for each half being drawn at half height.
            const float s = kBack * 1.525f;
            if (t < 0.5f) { float u = 2 * t; return 0.5f * u * u * ((s + 1) * u - s); }
            float u = 2 * t - 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
        // Turned round in both time and value, so it starts at 0 and ends at 1 like the others.
        case Ease::InElastic: return 1 - OutElastic(1 - t);
        case Ease::OutElastic: return OutElastic(t);
        case Ease::InOutElastic:
            return t < 0.5f ? 0.5f * (1 - OutElastic(1 - 2 * t)) : 0.5f * OutElastic(2 * t - 1) + 0.5f;
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        // At t = 0.25 the first half takes OutBounce(0.5) = 0.765625 and gives 0.5 * 0.234375,
        // about 0.117.
        case Ease::InOutBounce: return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t)) : 0.5f * OutBounce(2 * t - 1) + 0.5f;
    }
    return t;
}

// Case is ignored, so "EaseOutQuad" matches, but the whole name must fit. An unknown name returns
// false and leaves out as it was.
bool EaseFromName(std::string_view name, Ease& out) {
    static const std::pair<const char*, Ease> kNames[] = {
        {"linear", Ease::Linear},
        {"easeinquad", Ease::InQuad},       {"easeoutquad", Ease::OutQuad},       {"easeinoutquad", Ease::InOutQuad},
        {"easeincubic", Ease::InCubic},     {"easeoutcubic", Ease::OutCubic},     {"easeinoutcubic", Ease::InOutCubic},
        {"easeinexpo", Ease::InExpo},       {"easeoutexpo", Ease::OutExpo},       {"easeinoutexpo", Ease::InOutExpo},
        {"easeinback", Ease::InBack},       {"easeoutback", Ease::OutBack},       {"easeinoutback", Ease::InOutBack},
        {"easeinelastic", Ease::InElastic}, {"easeoutelastic", Ease::OutElastic}, {"easeinoutelastic", Ease::InOutElastic},
        {"easeinbounce", Ease::InBounce},   {"easeoutbounce", Ease::OutBounce},   {"easeinoutbounce", Ease::InOutBounce},
    };
    std::string lower;
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (auto& [n, e] : kNames)
        if (lower == n) {
            out = e;
            return true;
        }
    return false;
}
