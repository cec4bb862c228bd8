/*
 * Drives tweens through the chained API and the returned TweenHandle, then reads the target back
 * after a counted number of frames. A frame advances a tween by 1/60 s, but the first frame after
 * creation only starts it, so N frames give N - 1 steps of progress. The expected values depend on
 * that count.
 */
#include <cmath>
#include <stdexcept>

#include "platform/audio/AudioSource.hpp"
#include "platform/tween/AlphaTargets.hpp"
#include "platform/tween/Tween.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {
class Glow : public Component {
    VOVIV_COMPONENT(Glow, Component)
public:
    Color color;
};
// Runs during static initialisation, before the tests, so that Tween::Fade can find how to read
// and write a Glow's alpha. The flag itself is never read.
[[maybe_unused]] const bool kGlowAlpha =
    AlphaTargets::Register<Glow>([](Glow& g) { return g.color.a; }, [](Glow& g, float a) { g.color.a = a; });

class TweenFluentTest : public EngineTest {
protected:
    AudioSource* Music() {
        auto* s = GameObject::Create("Music")->AddComponent<AudioSource>();
        s->clip = AudioClip::Create("song", 60);
        return s;
    }
};
}  // namespace

TEST_F(TweenFluentTest, VolumeFadeOnGameOrRealTime) {
    Time::SetTimeScale(0);  // paused game
    AudioSource* real = Music();
    AudioSource* game = Music();
    Tween::Volume(real, 0.f, 2.f).SetEase(Ease::Linear).SetUpdate(true);
    Tween::Volume(game, 0.f, 2.f).SetEase(Ease::Linear);
    // One starting frame plus 60 steps is 1 s of 2 s, so the real-time fade stands at 0.5.
    Frames(61);
    EXPECT_NEAR(real->volume(), 0.5f, 1e-4);
    EXPECT_EQ(game->volume(), 1.f);
    Time::SetTimeScale(1);
    // The game-time tween used up its starting frame during the pause, so these 60 frames are 60
    // full steps.
    Frames(60);
    EXPECT_EQ(real->volume(), 0.f);
    EXPECT_NEAR(game->volume(), 0.5f, 1e-4);
}

TEST_F(TweenFluentTest, KillPauseAndPlay) {
    AudioSource* s = Music();
    bool done = false;
    TweenHandle h = Tween::Volume(s, 0.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    // 15 steps of 60 leave the volume at 0.75; the 15 frames after Play bring it to 0.5, with no
    // new starting frame.
    Frames(16);
    h.Pause();
    float held = s->volume();
    Frames(30);
    EXPECT_EQ(s->volume(), held);
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    h.Play();
    Frames(15);
    EXPECT_NEAR(s->volume(), 0.5f, 1e-4);

    EXPECT_EQ(Tween::Kill(s), 1);  // where it stands, no completion
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(done);
    Frames(30);
    EXPECT_NEAR(s->volume(), 0.5f, 1e-4);

    // Shares the done flag with the first tween. It was still false after that one was killed, so
    // only this completion can set it.
    TweenHandle again = Tween::Volume(s, 1.f, 3.f).OnComplete([&] { done = true; });
    Frames(5);
    Tween::Kill(s, true);  // at its end, with its completion
    EXPECT_EQ(s->volume(), 1.f);
    EXPECT_TRUE(done);
    EXPECT_TRUE(again.IsComplete());
}

TEST_F(TweenFluentTest, AHandleKilledAfterItsTargetWentTouchesNothingAndErrorsNameTheTarget) {
    // The target goes at the end of a frame; the handle is killed before the next one.
    for (bool component : {false, true}) {
        SCOPED_TRACE(component ? "fade of a component" : "move of an object");
        GameObject* rock = GameObject::Create("Rock");
        bool done = false;
        TweenHandle h = component ? Tween::Fade(rock->AddComponent<Glow>(), 0.f, 1.f) : Tween::Move(rock, {3, 0, 0}, 1.f);
        h.OnComplete([&] { done = true; });
        Frames(2);
        Destroy(rock);
        Frames(1);
        h.Kill(true);
        EXPECT_FALSE(done) << "no completion for a target that is gone";
        EXPECT_FALSE(h.IsComplete());
        EXPECT_FALSE(h.IsActive());
    }

    GameObject* bell = GameObject::Create("Bell");
    Tween::Move(bell, {1, 0, 0}, 0.1f).OnComplete([] { throw std::runtime_error("cracked"); });
    // 0.1 s takes seven frames with the starting one. The exception must not escape from Frames.
    Frames(10);
    EXPECT_TRUE(Logged("exception in tween completion of Bell: cracked"));
}

TEST_F(TweenFluentTest, MovesRotatesAndFadesTargets) {
    GameObject* rock = GameObject::Create("Rock");
    rock->transform().SetEulerAngles({0, 0, 350});
    Tween::Rotate(rock, {0, 0, 20}, 1.f).SetEase(Ease::Linear);
    Tween::Move(rock, {3, 0, 0}, 0.5f).SetDelay(0.5f);
    // 29 steps of a 30 degree turn add 14.5 degrees to 350, which is 4.5 after wrapping. The move
    // needs 30 steps just for its delay.
    Frames(30);
    EXPECT_EQ(rock->transform().position(), Vector3(0, 0, 0));  // still waiting out its delay
    // Brings the angle into 0 to 360 whichever way the transform reports it.
    float z = std::fmod(rock->transform().eulerAngles().z + 360.f, 360.f);
    EXPECT_NEAR(z, 4.5f, 1e-3);  // the short way, through 360
    Frames(32);
    EXPECT_FLOAT_EQ(rock->transform().position().x, 3.f);

    auto* glow = rock->AddComponent<Glow>();
    Tween::Fade(glow, 0.2f, 0.f);
    Frames(1);
    EXPECT_FLOAT_EQ(glow->color.a, 0.2f);

    // A target that goes ends its tweens; a component with no alpha gets none.
    Tween::Fade(glow, 1.f, 1.f);
    // Only the component goes; its object lives on and takes the AudioSource below.
    Destroy(glow);
    Frames(5);
    EXPECT_FALSE(Tween::Fade(rock->AddComponent<AudioSource>(), 0, 1).IsActive());
    EXPECT_TRUE(Logged("has no alpha", LogLevel::Warning));
}
