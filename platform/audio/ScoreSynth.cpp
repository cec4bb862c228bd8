/*
 * Plays MIDI scores through FluidSynth and adds the sound to a mixer's stereo buffer. Start brings
 * the synthesiser to the state the score has at the seek point; Mix then pulls blocks from
 * Produce, which sends due events between stretches of audio, and resamples them to the asked
 * speed. The pool loads the font once into an owner it never hands out and builds its players on
 * that same font, on a loader thread unless told to wait. Atomic flags publish the outcome, and
 * Acquire gives nothing before ready().
 */
#include "platform/audio/ScoreSynth.hpp"

#include <fluidsynth.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.hpp"

namespace {
// The synthesiser's own output level: a full arrangement peaks near -6 dB.
constexpr double kSynthGain = 0.6;
constexpr int kPolyphony = 96;
constexpr int kBlock = 256;  // frames rendered at a time

void QuietLibrary() {
    static bool done = false;
    if (done) return;
    done = true;
    // The library prints its own notices to the console; the game reports what matters.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
}
}  // namespace

std::vector<std::string> DefaultSoundFonts() {
    return {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
            "/usr/share/sounds/sf2/default-GM.sf2"};
}

std::string FindSoundFont(const std::vector<std::string>& candidates) {
    for (const std::string& c : candidates)
        if (!c.empty() && ::access(c.c_str(), R_OK) == 0) return c;
    return {};
}

struct ScorePlayer::Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_sfont_t* shared = nullptr;  // a font owned by another player
    ~Synth() {
        // Deleting a synthesiser also frees the fonts it still holds, so a borrowed one is taken
        // out first and stays with its owner. The settings go last because the synthesiser uses
        // them while it lives.
        if (synth && shared) fluid_synth_remove_sfont(synth, shared);
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

namespace {
std::unique_ptr<fluid_settings_t, void (*)(fluid_settings_t*)> Settings(int rate) {
    fluid_settings_t* s = new_fluid_settings();
    fluid_settings_setnum(s, "synth.sample-rate", rate);
    fluid_settings_setint(s, "synth.polyphony", kPolyphony);
    fluid_settings_setint(s, "synth.cpu-cores", 1);
    fluid_settings_setint(s, "synth.chorus.active", 0);
    fluid_settings_setint(s, "synth.reverb.active", 1);
    fluid_settings_setint(s, "synth.threadsafe-api", 0);  // one thread at a time drives each
    fluid_settings_setnum(s, "synth.gain", kSynthGain);
    return {s, delete_fluid_settings};
}
}  // namespace

ScorePlayer::~ScorePlayer() = default;

std::unique_ptr<ScorePlayer> ScorePlayer::Create(const std::string& soundFont, int sampleRate, std::string* error) {
    QuietLibrary();
    std::unique_ptr<ScorePlayer> p(new ScorePlayer());
    p->rate_ = sampleRate;
    p->synth_ = std::make_unique<Synth>();
    p->synth_->settings = Settings(sampleRate).release();
    p->synth_->synth = new_fluid_synth(p->synth_->settings);
    if (!p->synth_->synth) {
        if (error) *error = "the synthesiser did not start";
        return nullptr;
    }
    if (fluid_synth_sfload(p->synth_->synth, soundFont.c_str(), 1) == FLUID_FAILED) {
        if (error) *error = soundFont + " is not a soundfont it can load";
        return nullptr;
    }
    return p;
}

std::unique_ptr<ScorePlayer> ScorePlayer::Sharing(ScorePlayer& owner) {
    std::unique_ptr<ScorePlayer> p(new ScorePlayer());
    p->rate_ = owner.rate_;
    p->synth_ = std::make_unique<Synth>();
    p->synth_->settings = Settings(owner.rate_).release();
    p->synth_->synth = new_fluid_synth(p->synth_->settings);
    fluid_sfont_t* font = owner.synth_->synth ? fluid_synth_get_sfont(owner.synth_->synth, 0) : nullptr;
    if (!p->synth_->synth || !font || fluid_synth_add_sfont(p->synth_->synth, font) == FLUID_FAILED) return nullptr;
    // Set only once the add has succeeded: on the failure return above, ~Synth must not remove a
    // font this synthesiser never took.
    p->synth_->shared = font;
    // Programs were chosen against the first font's presets when it was added to the owner.
    fluid_synth_program_reset(p->synth_->synth);
    return p;
}

void ScorePlayer::Send(const MidiScore::Event& e) {
    fluid_synth_t* s = synth_->synth;
    const int ch = e.channel();
    switch (e.kind()) {
        case 0x80: fluid_synth_noteoff(s, ch, e.data1); break;
        case 0x90: fluid_synth_noteon(s, ch, e.data1, e.data2); break;
        case 0xA0: fluid_synth_key_pressure(s, ch, e.data1, e.data2); break;
        case 0xB0: fluid_synth_cc(s, ch, e.data1, e.data2); break;
        case 0xC0: fluid_synth_program_change(s, ch, e.data1); break;
        case 0xD0: fluid_synth_channel_pressure(s, ch, e.data1); break;
        // Pitch bend is 14 bits, low seven first: data1 0 and data2 64 give 64 << 7 = 8192, the
        // centre, no bend.
        case 0xE0: fluid_synth_pitch_bend(s, ch, e.data1 | e.data2 << 7); break;
        default: break;
    }
}

void ScorePlayer::Reset() {
    // A reset alone lets the sounding notes ring out. Cut them first, and let the synthesiser
    // take that in over one discarded block, then reset channels and effects.
    fluid_synth_t* s = synth_->synth;
    fluid_synth_all_sounds_off(s, -1);
    float scratch[2][64];
    fluid_synth_write_float(s, 64, scratch[0], 0, 1, scratch[1], 0, 1);
    fluid_synth_system_reset(s);
}

// A null score leaves the player reset and empty, and Mix then adds nothing. A start before zero
// plays from the top; one past the end is held to the last frame.
void ScorePlayer::Start(std::shared_ptr<const MidiScore> score, double seconds) {
    fluid_synth_t* s = synth_->synth;
    Reset();
    score_ = std::move(score);
    left_.clear();
    right_.clear();
    readAt_ = 0;
    frac_ = 0;
    ended_ = false;
    if (!score_) return;
    endFrame_ = std::llround(score_->length() * rate_);
    frame_ = std::clamp<int64_t>(std::llround(std::max(0.0, seconds) * rate_), 0, endFrame_);
    // Events on the seek frame itself are not chased, as Produce sends whatever is due at or
    // before frame_. At 44100 Hz a seek to 2 s gives frame 88200: an event on 88199 is chased, one
    // on 88200 is played.
    const auto& ev = score_->events();
    // Chase: everything but the notes before the seek point, then the notes still held.
    size_t first = 0;
    while (first < ev.size() && std::llround(ev[first].time * rate_) < frame_) ++first;
    bool held[16][128] = {};
    uint8_t velocity[16][128] = {};
    for (size_t i = 0; i < first; ++i) {
        const MidiScore::Event& e = ev[i];
        if (e.kind() == 0x90) {
            held[e.channel()][e.data1] = true;
            velocity[e.channel()][e.data1] = e.data2;
        } else if (e.kind() == 0x80) {
            held[e.channel()][e.data1] = false;
        } else {
            // Controllers, programs and bends go out in score order and the notes wait until after
            // them, so a held note starts with its channel as it stands at the seek point.
            Send(e);
        }
    }
    // Channel 9, counted from 0, is General MIDI percussion; its hits are not sounded again.
    if (frame_ > 0)
        for (int ch = 0; ch < 16; ++ch)
            for (int key = 0; key < 128; ++key)
                if (held[ch][key] && ch != 9) fluid_synth_noteon(s, ch, key, velocity[ch][key]);
    next_ = first;
}

void ScorePlayer::Silence() {
    if (synth_ && synth_->synth) Reset();
    score_.reset();
    left_.clear();
    right_.clear();
    readAt_ = 0;
}

void ScorePlayer::Produce(int frames, bool loop) {
    const size_t base = left_.size();
    left_.resize(base + frames, 0.f);
    right_.resize(base + frames, 0.f);
    int done = 0;
    const auto& ev = score_->events();
    while (done < frames) {
        if (ended_) break;  // the rest stays silent
        if (frame_ >= endFrame_) {
            if (!loop) {
                // Stays set until the next Start, so asking for a loop later does not revive an
                // ended score.
                ended_ = true;
                continue;
            }
            // Notes are released rather than cut, so their tails ring on across the loop point.
            fluid_synth_all_notes_off(synth_->synth, -1);
            frame_ = 0;
            next_ = 0;
        }
        while (next_ < ev.size() && std::llround(ev[next_].time * rate_) <= frame_) Send(ev[next_++]);
        // Render no further than the next event, so that it is sent on its own frame: at frame_
        // 1000 with 256 wanted and one event due at 1100, 100 frames are rendered, the event goes
        // out, then the other 156.
        int64_t until = std::min<int64_t>(endFrame_, frame_ + (frames - done));
        if (next_ < ev.size()) until = std::min<int64_t>(until, std::max<int64_t>(frame_ + 1, std::llround(ev[next_].time * rate_)));
        int n = static_cast<int>(until - frame_);
        fluid_synth_write_float(synth_->synth, n, left_.data() + base + done, 0, 1, right_.data() + base + done, 0, 1);
        frame_ += n;
        done += n;
    }
}

void ScorePlayer::Mix(float* stereo, int frames, double speed, float gain, bool loop) {
    if (!score_ || frames <= 0) return;
    // Written this way round to turn away NaN as well as zero and below; the position then holds
    // still.
    if (!(speed > 0)) return;
    // Keep what is unread at the front of the buffers.
    if (readAt_ > 0) {
        left_.erase(left_.begin(), left_.begin() + static_cast<std::ptrdiff_t>(readAt_));
        right_.erase(right_.begin(), right_.begin() + static_cast<std::ptrdiff_t>(readAt_));
        readAt_ = 0;
    }
    // The blend reads one sample past the position. With frac_ 0.5, speed 1.5 and 256 frames,
    // 386.5 samples are needed, so empty buffers get two blocks of 256; the last read touches
    // index 384.
    const double needed = frac_ + speed * frames + 2;
    while (static_cast<double>(left_.size()) < needed) Produce(kBlock, loop);
    double pos = frac_;
    if (speed == 1.0 && frac_ == 0.0) {
        for (int i = 0; i < frames; ++i) {
            stereo[2 * i] += left_[i] * gain;
            stereo[2 * i + 1] += right_[i] * gain;
        }
        pos = frames;
    } else {
        for (int i = 0; i < frames; ++i) {
            size_t k = static_cast<size_t>(pos);
            float f = static_cast<float>(pos - static_cast<double>(k));
            stereo[2 * i] += (left_[k] + (left_[k + 1] - left_[k]) * f) * gain;
            stereo[2 * i + 1] += (right_[k] + (right_[k + 1] - right_[k]) * f) * gain;
            pos += speed;
        }
    }
    // The whole part is erased on the next call and the fraction carries on: the same example ends
    // at 384.5, leaving readAt_ 384 and frac_ 0.5.
    readAt_ = static_cast<size_t>(pos);
    frac_ = pos - static_cast<double>(readAt_);
}

// Joining comes first: Load may still be filling the members cleared here, and destroying a
// joinable std::thread ends the program.
ScoreSynthPool::~ScoreSynthPool() {
    if (loader_.joinable()) loader_.join();
    players_.clear();  // before the font's owner
    owner_.reset();
}

// Only the first call does the work; later ones ignore their arguments and report whether scores
// have fallen back. True from the first call means a font file was found, not that it loaded,
// which fallback() tells.
bool ScoreSynthPool::Begin(const std::vector<std::string>& soundFonts, int sampleRate, int players, bool wait) {
    if (begun_) return !fallback();
    begun_ = true;
    font_ = FindSoundFont(soundFonts);
    if (font_.empty()) {
        fallback_.store(true, std::memory_order_release);
        if (!warned_) {
            warned_ = true;
            std::string looked;
            for (const std::string& c : soundFonts) looked += (looked.empty() ? "" : ", ") + c;
            Debug::LogWarning("audio: no General MIDI soundfont (looked for " + looked +
                              "), music plays on the built-in synthesis");
        }
        return false;
    }
    if (wait) {
        Load(sampleRate, players);
        ReportProblems();
    } else {
        loader_ = std::thread([this, sampleRate, players] { Load(sampleRate, players); });
    }
    return true;
}

// Runs on the loader thread or inside Begin. All or nothing: if one of the players asked for
// cannot be built, those already made are dropped and scores fall back.
void ScoreSynthPool::Load(int sampleRate, int players) {
    std::string error;
    owner_ = ScorePlayer::Create(font_, sampleRate, &error);
    if (owner_) {
        for (int i = 0; i < players; ++i) {
            auto p = ScorePlayer::Sharing(*owner_);
            if (!p) {
                error = "a second synthesiser could not share " + font_;
                break;
            }
            players_.push_back(std::move(p));
        }
    }
    if (!owner_ || players_.size() < static_cast<size_t>(players)) {
        loadError_ = error;
        players_.clear();
        fallback_.store(true, std::memory_order_release);
        // Stored after loadError_ is written; the release here pairs with the acquire in
        // ReportProblems, which may then read the text.
        problem_.store(true, std::memory_order_release);
        return;
    }
    busy_.assign(players_.size(), false);
    // Must stay the last step: Acquire uses players_ and busy_ without a lock once it sees ready_.
    ready_.store(true, std::memory_order_release);
}

void ScoreSynthPool::ReportProblems() {
    if (!problem_.load(std::memory_order_acquire) || warned_) return;
    warned_ = true;
    Debug::LogWarning("audio: " + loadError_ + ", music plays on the built-in synthesis");
}

// busy_ has no lock, so Acquire and Release belong on one thread. Null means the pool is not ready
// or every player is taken.
ScorePlayer* ScoreSynthPool::Acquire() {
    if (!ready()) return nullptr;
    for (size_t i = 0; i < players_.size(); ++i)
        if (!busy_[i]) {
            busy_[i] = true;
            return players_[i].get();
        }
    return nullptr;
}

// The player is silenced before its slot opens, so the next user gets one with no score and no old
// notes. A null pointer, or one from elsewhere, matches nothing.
void ScoreSynthPool::Release(ScorePlayer* p) {
    for (size_t i = 0; i < players_.size(); ++i)
        if (players_[i].get() == p) {
            p->Silence();
            busy_[i] = false;
        }
}

std::vector<float> RenderScore(const std::shared_ptr<const MidiScore>& score, const std::string& soundFont,
                               int sampleRate, double from, double seconds, bool loop, std::string* error) {
    std::vector<float> out;
    if (!score) return out;
    auto player = ScorePlayer::Create(soundFont, sampleRate, error);
    if (!player) return out;
    player->Start(score, from);
    const int64_t frames = std::max<int64_t>(0, std::llround(seconds * sampleRate));
    out.assign(static_cast<size_t>(frames) * 2, 0.f);
    // Mix adds to its target, hence the zeroed buffer. Two seconds at 44100 Hz are 88200 frames:
    // 86 blocks of 1024, then one of 136.
    for (int64_t at = 0; at < frames; at += 1024) {
        int n = static_cast<int>(std::min<int64_t>(1024, frames - at));
        player->Mix(out.data() + 2 * at, n, 1.0, 1.f, loop);
    }
    return out;
}
