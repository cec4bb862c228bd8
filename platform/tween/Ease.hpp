#pragma once
#include <string_view>

// Ease curves: f(0) = 0 and f(1) = 1; back and elastic overshoot in between.
enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

float Evaluate(Ease ease, float t);  // t clamped to 0..1
// "linear", "easeInQuad", "easeOutExpo", ... (case-insensitive); false for an unknown name.
bool EaseFromName(std::string_view name, Ease& out);
