#pragma once
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "stages/stage4/Level4.hpp"

// The floating stage's first level: the camera pulls back from the boy in three steps, the
// hint for moving and dashing shows, then his feelings come one by one, each with one fast lap
// of the orbit and its own sound, before all of them orbit together, speed up and carry him to
// the next level. No death circle, nothing lethal.
class Level4a : public Level4 {
    VOVIV_COMPONENT(Level4a, Level4)
public:
    static constexpr float kCloseZoom = 4.05f;
    static constexpr float kZoom = 16.2f;

    bool isFirstTimeCutscene = true;
    std::vector<AudioClip> feelingOrbits;  // one a feeling, in the order of the orbit's figures
    AudioClip feelingOrbitSpeedup;

    void Fields(Archive& a) override;
    void Start() override;
    void Reset() override;

protected:
    bool FeelingsFit(const OrbittingFeelings& orbit, std::string& why) const override;

private:
    Routine StartAnimationCo();
    Routine StartFeelingsCo();
};
