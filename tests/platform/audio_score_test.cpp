/*
 * Checks the path from a MIDI score to audible samples. Small scores are built as bytes in memory
 * and either parsed directly or written to a temporary content folder, where a clip table names
 * them. The clips then go to a mixer, which borrows players from a synth pool, and the output is
 * judged by its peaks in chosen time windows. The content root and the clip table are shared by
 * the whole process, so the fixture puts the game's own back after each test. The last tests check
 * the game's real songs and the recipes for synthesized effects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/MidiScore.hpp"
#include "platform/audio/ScoreSynth.hpp"
#include "platform/core/Content.hpp"
#include "platform/core/Log.hpp"
#include "tests/support/TestPaths.hpp"

namespace fs = std::filesystem;

namespace {
// A chunk is a four-character id, the body's size as four bytes with the highest first, then the
// body. A body of 6 bytes gets the size 0, 0, 0, 6. The id must have at least four characters,
// since exactly four are read.
std::string Chunk(const char* id, const std::string& body) {
    std::string s(id, 4);
    uint32_t n = static_cast<uint32_t>(body.size());
    s += {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    return s + body;
}

// Bytes are appended one at a time because the scores contain zeros, which would end a string
// built from a plain literal.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += static_cast<char>(c);
    return s;
}

// 96 ticks a beat; 120 bpm for four beats, then 60 bpm; the tempo track ends on beat 6 (4 s).
// A piano note on beats 0-1 and one on beats 4-5, the last ended by running status and
// velocity 0.
std::string TempoChangeScore() {
    std::string header = Bytes({0, 1, 0, 2, 0, 96});
    std::string tempo = Bytes({0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20, 0x83, 0x00, 0xFF, 0x51, 3, 0x0F, 0x42, 0x40,
                               0x81, 0x40, 0xFF, 0x2F, 0});
    std::string notes = Bytes({0, 0xC0, 0, 0, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x82, 0x20, 0x90, 64, 100, 0x60, 64,
                               0, 0, 0xFF, 0x2F, 0});
    return Chunk("MThd", header) + Chunk("MTrk", tempo) + Chunk("MTrk", notes);
}

// The samples are interleaved in pairs, so a time becomes a frame number first and is doubled
// afterwards, which keeps the start on a left sample. At 44100, 0.5 s starts at index 44100. The
// end is held to the buffer's size, and a window with no samples in it gives 0.
double Peak(const std::vector<float>& stereo, double rate, double from, double to) {
    float m = 0;
    for (size_t i = static_cast<size_t>(from * rate) * 2; i < std::min(stereo.size(), static_cast<size_t>(to * rate) * 2); ++i)
        m = std::max(m, std::abs(stereo[i]));
    return m;
}

// A content folder of its own with the fixture score and a clip table over it.
class ScoreContent : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so two tests of this fixture do not share a folder.
        dir = fs::temp_directory_path() / ("voviv-score-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "audio");
        // Binary mode keeps the bytes as they are. The temporary stream closes at the end of the
        // statement, so the score is complete on disk before the table that names it is loaded.
        std::ofstream(dir / "audio" / "tune.mid", std::ios::binary) << TempoChangeScore();
        Table(R"({"clips": [{"name": "tune", "score": "audio/tune.mid"},
                            {"name": "blip", "length": 0.1, "layers": [{"wave": "sine", "duration": 0.1}]}]})");
    }
    // The root moves back and the table is reloaded before the folder goes, so the content system
    // does not point at deleted files.
    void TearDown() override {
        Content::SetRoot(VOVIV_SOURCE_CONTENT);
        AudioClip::ReloadTable();
        fs::remove_all(dir);
    }
    // Opening the file this way empties it, so each call replaces the whole table while tune.mid
    // stays in place. A table that is refused returns false and fills in the error.
    bool Table(const std::string& json, std::string* error = nullptr) {
        std::ofstream(dir / "audio" / "clips.json") << json;
        Content::SetRoot(dir.string());
        return AudioClip::ReloadTable(error);
    }
    fs::path dir;
};

std::string SoundFontOrEmpty() { return FindSoundFont(DefaultSoundFonts()); }
}  // namespace

TEST(MidiScore, ReadsLengthTempoMapAndEventsFromTheFile) {
    std::string error;
    auto s = MidiScore::Parse(TempoChangeScore(), &error);
    ASSERT_TRUE(s) << error;
    // Four beats at 120 bpm take 2 s and two more at 60 bpm take another 2 s. The note track
    // already ends on beat 5, at 3 s, so the length has to come from the tempo track.
    EXPECT_DOUBLE_EQ(s->length(), 4.0) << "the longest track's end, through the tempo change";
    // With a tempo change inside, this is the opening tempo, not an average.
    EXPECT_DOUBLE_EQ(s->bpm(), 120.0);
    EXPECT_DOUBLE_EQ(s->BeatTime(1), 0.5);
    EXPECT_DOUBLE_EQ(s->BeatTime(4), 2.0);
    // The first four beats take 2 s, and the remaining 1.5 beats last a second each.
    EXPECT_DOUBLE_EQ(s->BeatTime(5.5), 3.5);
    const auto& e = s->events();
    // The five are one program change and two pairs of note start and end. Tempo changes and track
    // ends are not listed as events.
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[1].kind(), 0x90);
    EXPECT_DOUBLE_EQ(e[2].time, 0.5);
    EXPECT_DOUBLE_EQ(e[3].time, 2.0);
    EXPECT_EQ(e[4].kind(), 0x80) << "a note-on of velocity 0 ends the note";
    EXPECT_DOUBLE_EQ(e[4].time, 3.0);
    // An event exactly at the asked time is included: index 3 is the note that starts at 2.0 s.
    EXPECT_EQ(s->FirstAt(2.0), 3u);
}

TEST(MidiScore, RejectsFilesItCannotPlay) {
    const std::string good = TempoChangeScore();
    std::string smpte = good, format2 = good;
    // The chunk's size is honest here, but the note-on lacks its last data byte, so the event
    // itself is what runs short.
    std::string cut = Chunk("MThd", Bytes({0, 0, 0, 1, 0, 96})) + Chunk("MTrk", Bytes({0, 0x90, 60}));
    // Offsets count from the start of the file: the chunk's id and size take 8 bytes and the
    // division starts 4 bytes into the body, giving 12. The format's low byte is the body's
    // second, giving 9.
    smpte[12] = char(0xE7);
    format2[9] = 2;
    // The track opens with data bytes while no earlier status exists for them to repeat.
    std::string noStatus = Chunk("MThd", Bytes({0, 0, 0, 1, 0, 96})) + Chunk("MTrk", Bytes({0, 60, 100, 0, 0xFF, 0x2F, 0}));
    std::string empty = Chunk("MThd", Bytes({0, 0, 0, 1, 0, 96})) + Chunk("MTrk", Bytes({0, 0xFF, 0x2F, 0}));
    // The stated size is enormous and only one byte follows, so the size must be checked against
    // what is left in the file before it is used.
    std::string longTrack = Chunk("MThd", Bytes({0, 0, 0, 1, 0, 96})) + "MTrk" + Bytes({0x7F, 0, 0, 0, 0});
    struct Case {
        const char* what;
        std::string bytes, says;
    } cases[] = {{"not MIDI", "RIFF....", "MThd"},        {"time code division", smpte, "division"},
                 {"format 2", format2, "format"},         {"cut short", cut, "short"},
                 {"no running status", noStatus, "running status"}, {"no length", empty, "length"},
                 {"a track past the end", longTrack, "past the end"}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(MidiScore::Parse(c.bytes, &error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

TEST_F(ScoreContent, AClipsLengthAndTempoComeFromItsScoreAndAStatedLengthMustAgree) {
    AudioClip tune = AudioClip::Find("tune");
    ASSERT_TRUE(tune);
    EXPECT_DOUBLE_EQ(tune.lengthExact(), 4.0);
    EXPECT_DOUBLE_EQ(tune.bpm(), 120.0);
    // Beat 5 is 2 s for the first four beats plus one beat at 60 bpm.
    EXPECT_DOUBLE_EQ(tune.BeatTime(5), 3.0);
    // A clip made from layers has no score and so no tempo, which reads as 0. Code that divides by
    // bpm must check for that.
    EXPECT_EQ(AudioClip::Find("blip").bpm(), 0.0);

    // A stated length may differ a little from the score's: 0.4 ms is accepted, while 4.1 in the
    // cases below is refused.
    EXPECT_TRUE(Table(R"({"clips": [{"name": "tune", "score": "audio/tune.mid", "length": 4.0004}]})"));
    struct Case {
        const char* json;
        const char* says;
    } cases[] = {
        {R"({"clips": [{"name": "tune", "score": "audio/tune.mid", "length": 4.1}]})", "the score lasts 4.0"},
        {R"({"clips": [{"name": "tune", "score": "audio/none.mid"}]})", "is missing"},
        {R"({"clips": [{"name": "tune", "score": "../tune.mid"}]})", "inside content/"},
        {R"({"clips": [{"name": "tune", "score": "audio/clips.json"}]})", "not a MIDI file"},
        {R"({"clips": [{"name": "tune"}]})", "needs a \"length\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Table(c.json, &error)) << c.json;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// With no soundfont the game says so once, and a score plays its notes on plain waves.
TEST_F(ScoreContent, AMissingSoundFontFallsBackWithOneWarning) {
    std::vector<std::string> warnings;
    // The sink writes to a local vector by reference, so it has to be taken off before that vector
    // goes out of scope.
    Debug::SetSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warning) warnings.push_back(line);
    });
    ScoreSynthPool pool;
    EXPECT_FALSE(pool.Begin({(dir / "none.sf2").string()}, 44100, 2, true));
    // The same failing start is repeated to prove that the warning does not come twice.
    EXPECT_FALSE(pool.Begin({(dir / "none.sf2").string()}, 44100, 2, true));
    pool.ReportProblems();
    Debug::SetSink({});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("soundfont"), std::string::npos) << warnings[0];
    EXPECT_TRUE(pool.fallback());

    AudioClip tune = AudioClip::Find("tune");
    AudioMixer mixer(AudioClip::kSampleRate);
    mixer.SetScorePool(&pool);
    MixVoice v;
    v.id = v.generation = 1;
    v.clip = tune.data();
    tune.data()->Samples();
    mixer.Submit({v});
    std::vector<float> out(2 * AudioClip::kSampleRate);
    mixer.Render(out.data(), AudioClip::kSampleRate);
    const double rate = AudioClip::kSampleRate;
    // The first note lasts from 0 to 0.5 s, so this window lies inside it. The next check starts
    // at 0.7 s, which leaves 0.2 s for the sound to die away, and ends well before the second note
    // at 2 s.
    EXPECT_GT(Peak(out, rate, 0.0, 0.4), 0.05) << "the first note sounds";
    EXPECT_LT(Peak(out, rate, 0.7, 1.0), 1e-4) << "and ends with its note-off";
}

// The same score renders to the same samples, and a seek into a held note sounds at once.
TEST_F(ScoreContent, RenderingIsDeterministicAndASeekSoundsTheHeldNotes) {
    const std::string font = SoundFontOrEmpty();
    // The result depends on what is installed on the machine, so without a soundfont the test is
    // skipped and does not fail.
    if (font.empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
    AudioClip tune = AudioClip::Find("tune");
    auto a = RenderScore(tune.data()->score, font, 44100, 0, 4.0);
    auto b = RenderScore(tune.data()->score, font, 44100, 0, 4.0);
    ASSERT_EQ(a.size(), 2u * 4 * 44100);
    EXPECT_EQ(a, b);
    EXPECT_GT(Peak(a, 44100, 0, 0.5), 0.01);

    ScoreSynthPool pool;
    // The pool gets a single player on purpose, so that two mixers have to compete for it further
    // down.
    ASSERT_TRUE(pool.Begin({font}, 44100, 1, true));
    // Starts the clip at a given position and returns the next 0.1 s, 4410 stereo frames. The id
    // stays the same, and each restart on a mixer passes a new generation along with its position.
    auto play = [&](double from, uint64_t generation, AudioMixer& m) {
        MixVoice v;
        v.id = 7;
        v.generation = generation;
        v.clip = tune.data();
        v.position = from;
        m.Submit({v});
        std::vector<float> out(2 * 4410);
        m.Render(out.data(), 4410);
        return out;
    };
    AudioMixer first(44100), second(44100);
    first.SetScorePool(&pool);
    EXPECT_EQ(play(0, 1, first), std::vector<float>(a.begin(), a.begin() + 2 * 4410)) << "the mixer plays what the score renders";
    // The second note runs from 2 to 3 s, so its start already lies behind the seek. Playing only
    // the events from 2.5 s on would give silence.
    const double held = Peak(play(2.5, 2, first), 44100, 0, 0.1);
    EXPECT_GT(held, 0.005) << "the note held from 2 s sounds after a seek to 2.5 s";
    // 1.0 s falls in the rest between the notes. The first 0.02 s are left out of the window so
    // that the cut note may fade instead of stopping dead.
    EXPECT_LT(Peak(play(1.0, 3, first), 44100, 0.02, 0.1), held / 10) << "a seek to a rest cuts what sounded";
    // The one player is busy with the first mixer's voice: the second waits in silence.
    second.SetScorePool(&pool);
    EXPECT_EQ(Peak(play(0, 1, second), 44100, 0, 0.1), 0.0);
    // An empty list of voices stops the first mixer's voice. The short render gives the mixer a
    // chance to act on that before the second asks for the player.
    first.Submit({});
    std::vector<float> none(2 * 64);
    first.Render(none.data(), 64);
    EXPECT_GT(Peak(play(0, 2, second), 44100, 0, 0.1), 0.01) << "a stopped voice hands its player back";
}

// Every song of the game keeps time with its own tempo map: its notes fall on sixteenths of
// its beats and it ends on a beat, so a timetable counted in the song's beats meets the music.
TEST(GameScores, EverySongsNotesFallOnItsBeatsAndItEndsOnABeat) {
    Content::SetRoot(VOVIV_SOURCE_CONTENT);
    ASSERT_TRUE(AudioClip::ReloadTable());
    int songs = 0;
    for (const std::string& name : AudioClip::Names()) {
        AudioClip clip = AudioClip::Find(name);
        const auto& score = clip.data()->score;
        // Effects made from layers have no score and no tempo, and this must come before the
        // division by bpm below.
        if (!score) continue;
        ++songs;
        const double beat = 60.0 / clip.bpm();
        const double beats = std::round(clip.lengthExact() / beat);
        EXPECT_NEAR(clip.BeatTime(beats), clip.lengthExact(), 1e-6) << name;
        for (const MidiScore::Event& e : score->events()) {
            if (e.kind() != 0x90) continue;
            // At 120 bpm a beat is 0.5 s, so a note at 1.375 s is 2.75 beats or 11 sixteenths. The
            // division uses the opening tempo throughout, so a song that changed tempo could fail
            // here.
            double sixteenths = e.time / beat * 4;
            ASSERT_NEAR(sixteenths, std::round(sixteenths), 1e-6) << name << " at " << e.time << " s";
        }
    }
    // Without a minimum, a table with no scores in it would pass the loop unchecked.
    EXPECT_GT(songs, 10);
}

// Effects are shaped like their things: a low-pass softens noise, a decay lets a hit die
// away, a full tremolo dips to silence between its swells.
TEST_F(ScoreContent, RecipeFiltersDecayAndTremoloShapeTheSound) {
    // Attack and release are zero in all four recipes, so no other envelope disturbs the filter,
    // decay or tremolo being measured.
    ASSERT_TRUE(Table(R"({"clips": [
        {"name": "hiss", "length": 1, "layers": [{"wave": "noise", "duration": 1, "gain": 0.5, "attack": 0, "release": 0}]},
        {"name": "rumble", "length": 1, "layers": [{"wave": "noise", "duration": 1, "gain": 0.5, "attack": 0, "release": 0, "lowpass": 200}]},
        {"name": "hit", "length": 1, "layers": [{"wave": "sine", "freq": 100, "duration": 1, "gain": 0.5, "attack": 0, "release": 0, "decay": 0.1}]},
        {"name": "swell", "length": 1, "layers": [{"wave": "sine", "freq": 500, "duration": 1, "gain": 0.5, "attack": 0, "release": 0, "tremolo": 1, "tremoloDepth": 1}]}
    ]})"));
    auto roughness = [](const char* name) {  // mean step between neighbouring samples
        const auto& s = AudioClip::Find(name).data()->Samples();
        double sum = 0;
        for (size_t i = 1; i < s.size(); ++i) sum += std::abs(s[i] - s[i - 1]);
        return sum / static_cast<double>(s.size());
    };
    EXPECT_LT(roughness("rumble"), roughness("hiss") / 10);
    // These samples have one channel, so a time turns into an index without the doubling that Peak
    // needs.
    auto peak = [](const char* name, double from, double to) {
        const auto& s = AudioClip::Find(name).data()->Samples();
        int m = 0;
        for (size_t i = static_cast<size_t>(from * AudioClip::kSampleRate); i < static_cast<size_t>(to * AudioClip::kSampleRate); ++i)
            m = std::max(m, std::abs(static_cast<int>(s[i])));
        return m;
    };
    // After one decay time of 0.1 s the level should be 1/e, about 0.37 of the start. Both windows
    // are 10 ms, a full period of the 100 Hz sine, so each contains a crest. The conversion to
    // double keeps the ratio from being cut to a whole number.
    EXPECT_NEAR(peak("hit", 0.095, 0.105) / double(peak("hit", 0, 0.01)), std::exp(-1.0), 0.05);
    // One swell a second puts the dip at 0.5 s, halfway between two peaks, and the window sits
    // around it.
    EXPECT_LT(peak("swell", 0.49, 0.51), 0.01 * peak("swell", 0, 0.01));
    std::string error;
    // A depth of 1 already reaches silence, and 2 is refused when the table loads, with the field
    // named in the error.
    EXPECT_FALSE(Table(R"({"clips": [{"name": "x", "length": 1, "layers": [{"wave": "sine", "tremoloDepth": 2}]}]})", &error));
    EXPECT_NE(error.find("tremoloDepth"), std::string::npos) << error;
}
