/*
 * Reads a JSON table of named clips, checks it strictly, and synthesises a clip's 16-bit samples
 * the first time they are asked for. A lookup by name first makes sure the table belongs to the
 * current content root. Loading turns JSON layers and songs into ClipLayer values and keeps a MIDI
 * score whole; Samples later turns the score's notes into layers too, and Render adds each layer
 * into one float mix. Clip data is shared by pointer, so a handle keeps its data when the table is
 * reloaded.
 */
#include "platform/audio/AudioClip.hpp"

#include <nlohmann/json.hpp>
#include <cmath>
#include <map>

#include "platform/audio/MidiScore.hpp"
#include "platform/core/Content.hpp"
#include "platform/core/JsonArchive.hpp"
#include "platform/core/JsonParse.hpp"
#include "platform/core/Log.hpp"

namespace {
const char* const kTableFile = "audio/clips.json";

// The transparent std::less<> lets Find search by string_view without building a string.
struct Table {
    std::string root;  // content root it was read from
    bool loaded = false;
    std::map<std::string, std::shared_ptr<const AudioClipData>, std::less<>> clips;
};

// A function-local static is built on first use, so a clip can be looked up even while other
// static objects are being initialised.
Table& T() {
    static Table t;
    return t;
}

// An unknown name returns false and leaves w untouched.
bool ParseWave(const std::string& s, ClipLayer::Wave& w) {
    static const std::pair<const char*, ClipLayer::Wave> kWaves[] = {
        {"sine", ClipLayer::Wave::Sine},   {"square", ClipLayer::Wave::Square}, {"saw", ClipLayer::Wave::Saw},
        {"triangle", ClipLayer::Wave::Triangle}, {"noise", ClipLayer::Wave::Noise}};
    for (auto& [name, wave] : kWaves)
        if (s == name) {
            w = wave;
            return true;
        }
    return false;
}

// Numbers bounded so that synthesis stays finite and short: no clip runs past an hour, and a
// repeat is never shorter than a millisecond (a smaller step would not advance the loop).
constexpr double kMaxSeconds = 3600;
constexpr float kMaxFreq = 24000, kMaxGain = 10, kMinEvery = 0.001f, kMaxBpm = 6000;

// Reads j[key] into `out` when present: a number within [lo, hi], else false with the error.
bool Num(const Json& j, const char* key, float& out, double lo, double hi, std::string& error) {
    auto it = j.find(key);
    // An absent key is no error: the field keeps the default it came in with.
    if (it == j.end()) return true;
    // The comma operator stores the message and then yields false as the result, a form used
    // throughout the parsing here.
    if (!it->is_number()) return error = "\"" + std::string(key) + "\" expects a number", false;
    double d = it->get<double>();
    if (!(d >= lo && d <= hi))
        return error = "\"" + std::string(key) + "\" expects a number from " + std::to_string(lo) + " to " +
                       std::to_string(hi) + ", got " + it->dump(),
               false;
    out = static_cast<float>(d);
    return true;
}

// Fills l over its defaults and stops at the first problem. Unknown keys are refused, so a
// misspelt "atack" fails the load where it would otherwise leave the default unnoticed.
bool ParseLayer(const Json& j, ClipLayer& l, std::string& error) {
    if (!j.is_object()) return error = "a layer must be an object", false;
    static const char* const kKeys[] = {"wave",      "freq",       "freqEnd", "start",        "duration",
                                        "gain",      "attack",     "release", "every",        "lowpass",
                                        "lowpassEnd", "highpass",  "vibrato", "vibratoDepth", "tremolo",
                                        "tremoloDepth", "decay"};
    for (auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* k : kKeys) known = known || key == k;
        if (!known) return error = "unknown layer key \"" + key + "\"", false;
    }
    if (auto it = j.find("wave"); it != j.end())
        if (!it->is_string() || !ParseWave(it->get<std::string>(), l.wave))
            return error = "unknown wave (sine, square, saw, triangle, noise)", false;
    // The two "End" values may go down to -1 because Render reads a negative end as no sweep,
    // while 0 is a real target.
    if (!Num(j, "freq", l.freq, 0, kMaxFreq, error) || !Num(j, "freqEnd", l.freqEnd, -1, kMaxFreq, error) ||
        !Num(j, "start", l.start, 0, kMaxSeconds, error) || !Num(j, "duration", l.duration, 0, kMaxSeconds, error) ||
        !Num(j, "gain", l.gain, 0, kMaxGain, error) || !Num(j, "attack", l.attack, 0, kMaxSeconds, error) ||
        !Num(j, "release", l.release, 0, kMaxSeconds, error) || !Num(j, "every", l.every, 0, kMaxSeconds, error) ||
        !Num(j, "lowpass", l.lowpass, 0, kMaxFreq, error) || !Num(j, "lowpassEnd", l.lowpassEnd, -1, kMaxFreq, error) ||
        !Num(j, "highpass", l.highpass, 0, kMaxFreq, error) || !Num(j, "vibrato", l.vibrato, 0, 1000, error) ||
        !Num(j, "vibratoDepth", l.vibratoDepth, 0, 24, error) || !Num(j, "tremolo", l.tremolo, 0, 1000, error) ||
        !Num(j, "tremoloDepth", l.tremoloDepth, 0, 1, error) || !Num(j, "decay", l.decay, 0, kMaxSeconds, error))
        return false;
    // The range check above lets 0 through, but Render divides by the duration.
    if (l.duration <= 0) return error = "layer duration must be > 0", false;
    if (l.every > 0 && l.every < kMinEvery) return error = "layer \"every\" must be 0 or at least 0.001 s", false;
    return true;
}

// A song is a quiet tick on every beat, a brighter one on the first beat of each bar.
bool ParseSong(const Json& j, std::vector<ClipLayer>& layers, std::string& error) {
    if (!j.is_object()) return error = "\"song\" expects an object", false;
    for (auto& [key, value] : j.items())
        if (key != "bpm" && key != "offset" && key != "beatsPerBar" && key != "freq" && key != "gain")
            return error = "unknown song key \"" + key + "\"", false;
    float bpm = 0, offset = 0, bar = 4;
    ClipLayer tick;
    tick.wave = ClipLayer::Wave::Sine;
    tick.freq = 220;
    tick.gain = 0.08f;
    if (!Num(j, "bpm", bpm, 0, kMaxBpm, error) || !Num(j, "offset", offset, 0, kMaxSeconds, error) ||
        !Num(j, "beatsPerBar", bar, 1, 64, error) || !Num(j, "freq", tick.freq, 0, kMaxFreq, error) ||
        !Num(j, "gain", tick.gain, 0, kMaxGain, error))
        return false;
    // Also catches a missing "bpm", which leaves the 0 set above, before the division below.
    if (bpm <= 0) return error = "a song needs \"bpm\" > 0", false;
    float beat = 60.f / bpm;
    // A fractional bar is cut down: 3.9 counts as 3 beats.
    int beats = static_cast<int>(bar);
    tick.start = offset;
    // At 120 bpm a beat lasts 0.5 s and the tick 0.08 s; at 600 bpm the beat is 0.1 s and the tick
    // shrinks to 0.05 s, so ticks never overlap.
    tick.duration = std::min(0.08f, beat * 0.5f);
    tick.attack = 0.002f;
    tick.release = tick.duration * 0.8f;
    tick.every = beat;
    layers.push_back(tick);
    // The accent sounds on top of the plain tick, at twice its frequency: 440 Hz over 220, every 2
    // s at 120 bpm with 4 beats. A bar of one beat gets none, as it would double every tick.
    if (beats > 1) {
        ClipLayer accent = tick;
        accent.freq = tick.freq * 2;
        accent.gain = tick.gain * 0.6f;
        accent.every = beat * static_cast<float>(beats);
        layers.push_back(accent);
    }
    return true;
}

// Replaces the table and stops at the first error, which is logged and also copied to `error` when
// given. Clips read before the error stay usable.
bool Load(std::string* error) {
    Table& t = T();
    t.clips.clear();
    // Set before reading, so that a failed load is not repeated at every lookup; a new content
    // root or ReloadTable tries again.
    t.loaded = true;
    t.root = Content::Root();
    auto text = Content::ReadText(kTableFile);
    auto fail = [&](const std::string& what) {
        std::string msg = Content::PathOf(kTableFile) + ": " + what;
        if (error) *error = msg;
        Debug::LogError("audio clips: " + msg);
        return false;
    };
    if (!text) return fail("missing");
    Json j;
    std::string why;
    if (!JsonParse::Parse(*text, j, &why)) return fail("not JSON: " + why);
    // The size test refuses any top-level key beside "clips".
    if (!j.is_object() || !j.contains("clips") || !j["clips"].is_array() || j.size() != 1)
        return fail("expects {\"clips\": [...]}");
    for (const Json& c : j["clips"]) {
        auto d = std::make_shared<AudioClipData>();
        if (!c.is_object() || !c.contains("name") || !c["name"].is_string())
            return fail("every clip needs a \"name\"");
        d->name = c["name"].get<std::string>();
        const std::string where = "clip \"" + d->name + "\": ";
        const bool hasLength = c.contains("length");
        if (hasLength && (!c["length"].is_number() || !(c["length"].get<double>() > 0) ||
                          !(c["length"].get<double>() <= kMaxSeconds)))
            return fail(where + "needs a \"length\" > 0 (seconds), at most an hour");
        if (hasLength) d->length = c["length"].get<double>();
        std::string err;
        if (auto it = c.find("score"); it != c.end()) {
            if (!it->is_string()) return fail(where + "\"score\" expects a MIDI file's path under content/");
            const std::string file = it->get<std::string>();
            // Any ".." is refused, even inside a file name such as "a..b.mid".
            if (file.empty() || file.front() == '/' || file.find("..") != std::string::npos)
                return fail(where + "\"score\" must be a path inside content/");
            auto bytes = Content::ReadText(file);
            if (!bytes) return fail(where + "score " + Content::PathOf(file) + " is missing");
            d->score = MidiScore::Parse(*bytes, &err);
            if (!d->score) return fail(where + "score " + Content::PathOf(file) + ": " + err);
            if (d->score->length() > kMaxSeconds) return fail(where + "the score runs past an hour");
            // A stated length is a check on the score: the two must agree to the millisecond.
            if (hasLength && std::abs(d->length - d->score->length()) > 0.001)
                return fail(where + "\"length\" " + c["length"].dump() + " but the score lasts " +
                            std::to_string(d->score->length()) + " s");
            // The score's own length wins, even over a stated one that differs by less than a
            // millisecond.
            d->length = d->score->length();
        } else if (!hasLength) {
            return fail(where + "needs a \"length\" > 0 (seconds), at most an hour");
        }
        // Layers and song append to the same list, so a clip may have both, and a score as well.
        for (auto& [key, value] : c.items()) {
            if (key == "name" || key == "length" || key == "score") continue;
            if (key == "layers") {
                if (!value.is_array()) return fail(where + "\"layers\" expects a list");
                for (const Json& l : value) {
                    ClipLayer layer;
                    if (!ParseLayer(l, layer, err)) return fail(where + err);
                    d->layers.push_back(layer);
                }
            } else if (key == "song") {
                if (!ParseSong(value, d->layers, err)) return fail(where + err);
            } else {
                return fail(where + "unknown key \"" + key + "\"");
            }
        }
        // The first clip of that name stays in the table, but the load fails.
        if (t.clips.count(d->name)) return fail(where + "listed twice");
        t.clips[d->name] = std::move(d);
    }
    return true;
}

void EnsureLoaded() {
    if (!T().loaded || T().root != Content::Root()) Load(nullptr);
}

// Phase counts whole cycles and only its fraction matters: the triangle runs from -1 at 0 through
// 0 at 0.25 to 1 at 0.5. Noise ignores phase and steps a generator whose state the caller holds.
float WaveAt(ClipLayer::Wave w, double phase, uint32_t& noise) {
    double f = phase - std::floor(phase);
    switch (w) {
        case ClipLayer::Wave::Sine: return static_cast<float>(std::sin(f * 6.283185307179586));
        case ClipLayer::Wave::Square: return f < 0.5 ? 1.f : -1.f;
        case ClipLayer::Wave::Saw: return static_cast<float>(2 * f - 1);
        case ClipLayer::Wave::Triangle: return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
        case ClipLayer::Wave::Noise:
            // Unsigned overflow wraps by definition, which the generator relies on. The upper 24
            // bits, 0 to 16777215, are then scaled to the range from -1 to just under 1.
            noise = noise * 1664525u + 1013904223u;
            return static_cast<float>(noise >> 8) / 8388608.f - 1.f;
    }
    return 0;
}

// Adds one sounding of a layer to `out` from `start` seconds on. It adds and does not overwrite,
// so layers can overlap, and whatever runs past the end of the buffer is cut off.
void Render(const ClipLayer& l, double start, std::vector<float>& out) {
    const double rate = AudioClip::kSampleRate;
    size_t first = static_cast<size_t>(std::max(0.0, std::ceil(start * rate)));
    size_t last = std::min(out.size(), static_cast<size_t>(std::max(0.0, (start + l.duration) * rate)));
    double phase = 0;
    // Seeding by the first sample gives repeats at different times different noise, yet the same
    // clip comes out identical each time.
    uint32_t noise = 22222u + static_cast<uint32_t>(first);
    float f1 = l.freqEnd >= 0 ? l.freqEnd : l.freq;
    const double tau = 6.283185307179586;
    const float lp1 = l.lowpassEnd >= 0 ? l.lowpassEnd : l.lowpass;
    // One-pole smoothing coefficient for the cutoff; 0 switches the high-pass off.
    const double hpCoef = l.highpass > 0 ? 1 - std::exp(-tau * l.highpass / rate) : 0;
    double lowA = 0, lowB = 0, highState = 0;  // filter memories
    for (size_t i = first; i < last; ++i) {
        double t = i / rate - start;
        double u = t / l.duration;
        double env = 1;
        if (l.attack > 0 && t < l.attack) env = t / l.attack;
        double left = l.duration - t;
        // Taking the smaller value lets a short layer's attack and release overlap without a jump:
        // 0.8 into the attack and 0.5 into the release gives 0.5.
        if (l.release > 0 && left < l.release) env = std::min(env, left / l.release);
        if (l.decay > 0) env *= std::exp(-t / l.decay);
        // Swings the level between 1 and 1 - tremoloDepth, starting at full level.
        if (l.tremolo > 0) env *= 1 - l.tremoloDepth * (0.5 - 0.5 * std::cos(tau * l.tremolo * t));
        double x = WaveAt(l.wave, phase, noise);
        if (l.lowpass > 0) {  // two poles, for a softer top
            double fc = l.lowpass + (lp1 - l.lowpass) * u;
            // The floor of 1 Hz keeps a sweep down to 0 from freezing the filter, since a
            // coefficient of 0 would stop it following the input.
            double a = 1 - std::exp(-tau * std::max(1.0, fc) / rate);
            lowA += a * (x - lowA);
            lowB += a * (lowA - lowB);
            x = lowB;
        }
        if (hpCoef > 0) {
            // Tracks the slow part of the signal and subtracts it, leaving the highs.
            highState += hpCoef * (x - highState);
            x -= highState;
        }
        // The envelope comes after the filters, so their memory cannot smear the fades.
        out[i] += static_cast<float>(x * l.gain * env);
        double f = l.freq + (f1 - l.freq) * u;
        // Depth is in semitones: 12 swings a 440 Hz tone between 220 and 880 Hz.
        if (l.vibrato > 0) f *= std::exp2(l.vibratoDepth / 12.0 * std::sin(tau * l.vibrato * t));
        // Phase is summed step by step, so a changing frequency bends the wave without breaks.
        phase += f / rate;
    }
}

// A score's notes as layers: drums as noise and thumps, the rest on plain waves.
void ScoreLayers(const MidiScore& score, std::vector<ClipLayer>& out) {
    // A key that is down: its start time and velocity. A negative start means the key is up.
    struct Held {
        double start = -1;
        uint8_t velocity = 0;
    };
    Held held[16][128];
    uint8_t program[16] = {};
    auto add = [&](int ch, int key, double start, double end, uint8_t vel) {
        ClipLayer l;
        float v = vel / 127.f;
        l.start = static_cast<float>(start);
        // Index 9 is MIDI channel 10, percussion in General MIDI. The key picks the drum there,
        // and the length is fixed whatever the note's end.
        if (ch == 9) {
            const bool kick = key == 35 || key == 36, snare = key == 38 || key == 40 || key == 37 || key == 39;
            const bool cymbal = key == 49 || key == 51 || key == 52 || key == 55 || key == 57 || key == 59;
            l.wave = kick ? ClipLayer::Wave::Sine : ClipLayer::Wave::Noise;
            // A kick is a sine falling from 110 to 45 Hz; the other drums are noise, for which the
            // frequency has no effect.
            l.freq = kick ? 110.f : 0.f;
            l.freqEnd = kick ? 45.f : -1.f;
            l.duration = kick ? 0.16f : snare ? 0.12f : cymbal ? 0.6f : 0.05f;
            l.gain = v * (kick ? 0.35f : snare ? 0.14f : 0.05f);
            l.attack = 0.001f;
            l.release = l.duration * 0.9f;
        } else {
            const int p = program[ch];
            l.wave = p >= 32 && p < 40 ? ClipLayer::Wave::Sine          // basses
                     : p >= 80 && p < 88 ? ClipLayer::Wave::Square      // leads
                     : p >= 88 && p < 96 ? ClipLayer::Wave::Sine        // pads
                                         : ClipLayer::Wave::Triangle;
            // Equal temperament around key 69 at 440 Hz: key 81 gives 880 Hz.
            l.freq = static_cast<float>(440.0 * std::pow(2.0, (key - 69) / 12.0));
            // A 0.5 s note sounds for 0.55 s; even a zero-length one lasts 0.07 s.
            l.duration = static_cast<float>(std::max(0.02, end - start) + 0.05);
            l.gain = v * (l.wave == ClipLayer::Wave::Square ? 0.04f : 0.1f);
            l.attack = 0.006f;
            l.release = std::min(0.08f, l.duration * 0.5f);
        }
        out.push_back(l);
    };
    // A note becomes a layer when it ends, since its length is known only then.
    for (const MidiScore::Event& e : score.events()) {
        const int ch = e.channel();
        if (e.kind() == 0xC0) program[ch] = e.data1;
        if (e.kind() != 0x80 && e.kind() != 0x90) continue;
        Held& h = held[ch][e.data1];
        // A second note-on for a key still held ends the first note there and starts a new one.
        if (h.start >= 0) add(ch, e.data1, h.start, e.time, h.velocity);
        h.start = e.kind() == 0x90 ? e.time : -1;
        h.velocity = e.data2;
    }
    // Notes never released last until the end of the score.
    for (int ch = 0; ch < 16; ++ch)
        for (int key = 0; key < 128; ++key)
            if (held[ch][key].start >= 0) add(ch, key, held[ch][key].start, score.length(), held[ch][key].velocity);
}
}  // namespace

// Synthesises on the first call and returns the stored samples after that, so later calls cost
// nothing and the reference points into this object. A clip with neither score nor layers, such as
// one from Create, yields silence of its length.
const std::vector<int16_t>& AudioClipData::Samples() const {
    if (synthesised_) return samples_;
    synthesised_ = true;
    std::vector<float> mix(static_cast<size_t>(std::ceil(length * AudioClip::kSampleRate)), 0.f);
    // Score notes go into a local list, leaving the clip's own layers unchanged.
    std::vector<ClipLayer> notes;
    if (score) ScoreLayers(*score, notes);
    for (const ClipLayer& l : notes) Render(l, l.start, mix);
    for (const ClipLayer& l : layers) {
        if (l.every > 0) {
            // A start equal to the length is left out: in a 2 s clip, a step of 0.5 from 0 plays
            // at 0, 0.5, 1 and 1.5.
            for (double s = l.start; s < length; s += l.every) Render(l, s, mix);
        } else {
            Render(l, l.start, mix);
        }
    }
    samples_.resize(mix.size());
    // Summed layers can pass full scale; a mix of 1.3 is clamped to 1 and stored as 32767, where
    // the 16-bit cast would otherwise not fit.
    for (size_t i = 0; i < mix.size(); ++i)
        samples_[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.f, 1.f) * 32767.f));
    return samples_;
}

// An unknown name gives an empty handle, whose name is empty and whose length is 0.
AudioClip AudioClip::Find(std::string_view name) {
    EnsureLoaded();
    AudioClip c;
    auto it = T().clips.find(name);
    if (it != T().clips.end()) c.data_ = it->second;
    return c;
}

// Makes a clip outside the table, so Find does not return it.
AudioClip AudioClip::Create(std::string name, double length) {
    auto d = std::make_shared<AudioClipData>();
    d->name = std::move(name);
    // Finiteness is tested first because clamp would pass NaN through. An infinite length becomes
    // 0, while 7200 becomes 3600.
    d->length = std::isfinite(length) ? std::clamp(length, 0.0, kMaxSeconds) : 0.0;
    AudioClip c;
    c.data_ = std::move(d);
    return c;
}

const std::string& AudioClip::name() const {
    // Static, so the reference returned for an empty handle stays valid.
    static const std::string empty;
    return data_ ? data_->name : empty;
}

double AudioClip::lengthExact() const { return data_ ? data_->length : 0.0; }

// Tempo comes from a MIDI score only: a clip built from "song" reports 0 here and in BeatTime.
double AudioClip::bpm() const { return data_ && data_->score ? data_->score->bpm() : 0.0; }

double AudioClip::BeatTime(double beat) const { return data_ && data_->score ? data_->score->BeatTime(beat) : 0.0; }

// Reads the table again even if the root is unchanged; handles already given out keep the old
// data.
bool AudioClip::ReloadTable(std::string* error) { return Load(error); }

// Names come in sorted order, as the map keeps them.
std::vector<std::string> AudioClip::Names() {
    EnsureLoaded();
    std::vector<std::string> out;
    for (auto& [name, data] : T().clips) out.push_back(name);
    return out;
}

// A clip is stored as its name alone. On reading, null and an empty name both clear the clip,
// while a name not in the table leaves it empty and fails the archive.
void Serialize(Archive& a, AudioClip& clip) {
    std::string name = clip.name();
    if (!a.reading()) {
        a.Value(name);
        return;
    }
    if (a.Peek() == Archive::Kind::Null) {
        clip = {};
        return;
    }
    a.Value(name);
    if (name.empty()) {
        clip = {};
        return;
    }
    clip = AudioClip::Find(name);
    if (!clip) a.Fail("unknown audio clip \"" + name + "\" (not in " + std::string(kTableFile) + ")");
}
