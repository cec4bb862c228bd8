#pragma once
#include <vector>

#include "stages/stage1-3/RythmicPlatform.hpp"

// A platform of the Vigil arena: a rhythmic platform that starts shown and can restart its
// animator from the entry state.
class VigilPlatform : public RythmicPlatform {
    VOVIV_COMPONENT(VigilPlatform, RythmicPlatform)
public:
    static void DeclareMessages(MessageBinder<VigilPlatform>& m) {
        m("ResetAnimation", &VigilPlatform::ResetAnimation);
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void Show() override;
    void Hide() override;
    // The animator's object off and on again (the entry state once more), then shown and solid.
    void ResetAnimation();
};

// Which pattern platforms stand during one step of a round: the listed ones only
// (`doPatternMeanOn`) or all but the listed ones; -1 lists no platform.
struct VigilPlatformPattern {
    std::vector<int> pattern;
    float duration = 0;  // seconds before the next step
    bool doPatternMeanOn = false;

    VigilPlatformPattern() = default;
    VigilPlatformPattern(std::vector<int> pattern, float duration, bool doPatternMeanOn)
        : pattern(std::move(pattern)), duration(duration), doPatternMeanOn(doPatternMeanOn) {}
};

// The steps of one round, in order.
struct VigilPlatformPatternSession {
    std::vector<VigilPlatformPattern> patterns;

    VigilPlatformPatternSession() = default;
    explicit VigilPlatformPatternSession(std::vector<VigilPlatformPattern> patterns) : patterns(std::move(patterns)) {}
};
