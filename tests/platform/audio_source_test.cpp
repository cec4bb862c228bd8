/*
 * Drives AudioSource by stepping engine frames and comparing its play position with the time that
 * should have passed, then checks the clip data and the mixer beneath it. A source takes its
 * length from its clip, and a frame step is 1/60 s unless a test passes its own, so sixty frames
 * at pitch 1 are one second. The last two tests read sound tables from fixture folders by moving
 * the content root, which they set back at their end because later tests in the process read it
 * too.
 */
#include <nlohmann/json.hpp>
#include <cmath>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/JsonArchive.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TestPaths.hpp"

namespace {
class AudioSourceTest : public EngineTest {
protected:
    // Builds a source on a new object with a clip of the given length in seconds. The clip is made
    // directly and not looked up in the table, so these tests do not depend on its lengths.
    AudioSource* Source(double length, bool loop = false) {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->clip = AudioClip::Create("tone", length);
        s->loop = loop;
        return s;
    }
};
}  // namespace

// The play position runs on the real frame time, whatever the time scale.
TEST_F(AudioSourceTest, TimeFollowsUnscaledClockAndStopsAtLength) {
    for (float scale : {1.f, 0.f, 0.5f}) {
        SCOPED_TRACE(scale);
        // Each scale starts from a reset engine, and the scale is set after the reset so that the
        // reset cannot undo it.
        Engine::Get().ResetForTests();
        Time::SetTimeScale(scale);
        AudioSource* s = Source(2.0);
        s->Play();
        Frames(60);
        EXPECT_TRUE(s->isPlaying());
        EXPECT_NEAR(s->time(), 1.0, 1e-6);
        // 60 + 90 frames are 2.5 s, half a second past the end, so the position must hold at the
        // length and not run on to 2.5.
        Frames(90);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_FLOAT_EQ(s->time(), 2.f);  // a finished one-shot reads its length
        EXPECT_FLOAT_EQ(s->clipLength(), 2.f);
        s->Play();  // from the end: starts again at 0
        EXPECT_TRUE(s->isPlaying());
        EXPECT_EQ(s->time(), 0.f);
    }
}

TEST_F(AudioSourceTest, LoopWrapsAndScriptedHitchCounts) {
    AudioSource* s = Source(1.0, true);
    s->Play();
    Engine::Get().Frame(0.6);  // a hitch: the unscaled time is not capped
    // Two steps of 0.6 s make 1.2 s in a clip of 1 s, which wraps to 0.2.
    Engine::Get().Frame(0.6);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2, 1e-5);
}

TEST_F(AudioSourceTest, PauseSeekStopAndDelay) {
    AudioSource* s = Source(3.0);
    s->SetTime(1.5f);  // a seek before play is where play starts
    s->Play();
    Frames(30);
    EXPECT_NEAR(s->time(), 2.0, 1e-6);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Frames(30);
    EXPECT_NEAR(s->time(), 2.0, 1e-6);
    s->UnPause();
    Frames(6);
    EXPECT_NEAR(s->time(), 2.1, 1e-6);
    // Seeks are held to the range from 0 to the clip's length: 10 becomes 3 and -1 becomes 0.
    s->SetTime(10.f);
    EXPECT_FLOAT_EQ(s->time(), 3.f);
    s->SetTime(-1.f);
    EXPECT_EQ(s->time(), 0.f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f);

    s->PlayDelayed(0.5f);
    EXPECT_TRUE(s->isPlaying());
    // The delay of 0.5 s is thirty frames. The source counts as playing during it, but its
    // position does not move until it is over.
    Frames(30);
    EXPECT_EQ(s->time(), 0.f);
    Frames(30);
    EXPECT_NEAR(s->time(), 0.5, 1e-6);
}

TEST_F(AudioSourceTest, VolumeAndPitchClampAndPitchScalesTime) {
    AudioSource* s = Source(10.0);
    // NaN compares false with everything, so a clamp made of plain comparisons could let it
    // through; it has to come out as 0.
    for (auto [in, out] : {std::pair{1.5f, 1.f}, {-0.2f, 0.f}, {0.4f, 0.4f}, {NAN, 0.f}}) {
        s->SetVolume(in);
        EXPECT_EQ(s->volume(), out) << in;
    }
    s->SetPitch(0.5f);
    s->Play();
    // One second at pitch 0.5 moves the position by half a second.
    Frames(60);
    EXPECT_NEAR(s->time(), 0.5, 1e-6);
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakeStarts) {
    AudioSource* s = Source(5.0);
    s->Play();
    Frames(10);
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    // Set while the object is off, so the next activation is what starts the clip. It starts at 0,
    // not at the ten frames played before, because disabling stopped the source and did not pause
    // it.
    s->playOnAwake = true;
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f);
}

TEST_F(AudioSourceTest, ClipTableGivesExactLengthsAndNamesInFields) {
    AudioClip click = AudioClip::Find("sfx_ui_click_1");
    ASSERT_TRUE(click);
    EXPECT_EQ(click.lengthExact(), 0.06);
    EXPECT_FALSE(AudioClip::Find("no_such_clip"));

    // This source has no object: reading its fields needs only the reader.
    AudioSource src;
    Json ok = Json::parse(R"({"clip": "sfx_checkpoint", "loop": true, "volume": 3})");
    JsonReader r(ok, true, "test");
    src.Fields(r);
    EXPECT_TRUE(r.error().empty()) << r.error();
    EXPECT_EQ(src.clip.name(), "sfx_checkpoint");
    EXPECT_TRUE(src.loop);
    // The volume of 3 from the JSON is clamped just as SetVolume does it.
    EXPECT_EQ(src.volume(), 1.f);

    Json bad = Json::parse(R"({"clip": "sfx_missing"})");
    JsonReader rb(bad, true, "test");
    src.Fields(rb);
    EXPECT_NE(rb.error().find("sfx_missing"), std::string::npos);
}

TEST_F(AudioSourceTest, RecipesSynthesiseAndBadTablesAreReported) {
    Content::SetRoot(std::string(VOVIV_TEST_FIXTURES) + "/audio");
    AudioClip song = AudioClip::Find("song");
    ASSERT_TRUE(song);
    const auto& s = song.data()->Samples();
    // Two seconds of sound, one value per sample.
    ASSERT_EQ(s.size(), static_cast<size_t>(2 * AudioClip::kSampleRate));
    // A song marks its beats (120 bpm: every 0.5 s) and is quiet in between.
    auto peak = [&](double from, double to) {
        // Largest absolute sample in the half-open range from `from` to `to`, in seconds. The cast
        // to int makes room for 32768, the size of the lowest 16-bit value.
        int m = 0;
        for (size_t i = static_cast<size_t>(from * AudioClip::kSampleRate); i < static_cast<size_t>(to * AudioClip::kSampleRate); ++i)
            m = std::max(m, std::abs(static_cast<int>(s[i])));
        return m;
    };
    for (double beat : {0.0, 0.5, 1.0, 1.5}) {
        EXPECT_GT(peak(beat, beat + 0.05), 1000) << beat;
        // The quiet window ends at 0.45 s after the beat, before the next beat at 0.5 s can enter
        // it.
        EXPECT_EQ(peak(beat + 0.2, beat + 0.45), 0) << beat;
    }
    EXPECT_TRUE(AudioClip::Find("hush"));
    for (int16_t v : AudioClip::Find("hush").data()->Samples()) ASSERT_EQ(v, 0);

    Content::SetRoot(std::string(VOVIV_TEST_FIXTURES) + "/audio-bad");
    std::string error;
    EXPECT_FALSE(AudioClip::ReloadTable(&error));
    EXPECT_NE(error.find("unknown wave"), std::string::npos) << error;
    EXPECT_FALSE(AudioClip::Find("x"));
    Content::SetRoot(VOVIV_SOURCE_CONTENT);
}

// The mixer sums voices and keeps its own position for a voice the game did not move.
TEST(AudioMixer, SumsVoicesAndKeepsPositionsAcrossFrames) {
    Content::SetRoot(std::string(VOVIV_TEST_FIXTURES) + "/audio");
    AudioClip blip = AudioClip::Find("blip");
    ASSERT_TRUE(blip);
    AudioMixer m(AudioClip::kSampleRate);  // one output frame per clip sample
    auto voice = [&](uint64_t id, uint64_t gen, double pos, float vol) {
        MixVoice v;
        v.id = id;
        v.generation = gen;
        v.clip = blip.data();
        v.position = pos;
        v.volume = vol;
        return v;
    };
    blip.data()->Samples();
    m.Submit({voice(1, 1, 0, 0.5f), voice(2, 1, 0, 0.25f)});
    std::vector<float> out(2 * 100);
    m.Render(out.data(), 100);
    const auto& s = blip.data()->Samples();
    // The two voices play the same sample at 0.5 and 0.25, which gives 0.75 of it; 32768 scales
    // 16-bit values to the range from -1 to 1. Output is interleaved stereo, so frame 50 sits at
    // 100 and 101.
    EXPECT_NEAR(out[2 * 50], s[50] * 0.75f / 32768.f, 1e-6);
    EXPECT_EQ(out[2 * 50], out[2 * 50 + 1]);

    // Same generation: the voice goes on from sample 100, not from the submitted position.
    m.Submit({voice(1, 1, 0, 1.f)});
    m.Render(out.data(), 1);
    EXPECT_NEAR(out[0], s[100] / 32768.f, 1e-6);
    // A seek (new generation) moves it.
    m.Submit({voice(1, 2, 0, 1.f)});
    m.Render(out.data(), 1);
    EXPECT_NEAR(out[0], s[0] / 32768.f, 1e-6);
    // A one-shot ends silent.
    std::vector<float> tail(2 * 6000);
    // The voice stands just past its first sample, so these 6000 frames carry it beyond its end.
    m.Render(tail.data(), 6000);
    EXPECT_EQ(tail[2 * 5999], 0.f);
    Content::SetRoot(VOVIV_SOURCE_CONTENT);
}
