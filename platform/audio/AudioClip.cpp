#include "platform/audio/AudioClip.hpp"

#include <nlohmann/json.hpp>
#include <cmath>
#include <map>

#include "platform/core/Content.hpp"
#include "platform/core/JsonArchive.hpp"
#include "platform/core/Log.hpp"

namespace {
const char* const kTableFile = "audio/clips.json";

struct Table {
    std::string root;  // content root it was read from
    bool loaded = false;
    std::map<std::string, std::shared_ptr<const AudioClipData>, std::less<>> clips;
};

Table& T() {
    static Table t;
    return t;
}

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

float Num(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return (it != j.end() && it->is_number()) ? it->get<float>() : fallback;
}

bool ParseLayer(const Json& j, ClipLayer& l, std::string& error) {
    if (!j.is_object()) return error = "a layer must be an object", false;
    static const char* const kKeys[] = {"wave", "freq", "freqEnd", "start", "duration", "gain", "attack", "release", "every"};
    for (auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* k : kKeys) known = known || key == k;
        if (!known) return error = "unknown layer key \"" + key + "\"", false;
        if (key != "wave" && !value.is_number()) return error = "layer key \"" + key + "\" expects a number", false;
    }
    if (auto it = j.find("wave"); it != j.end())
        if (!it->is_string() || !ParseWave(it->get<std::string>(), l.wave))
            return error = "unknown wave (sine, square, saw, triangle, noise)", false;
    l.freq = Num(j, "freq", l.freq);
    l.freqEnd = Num(j, "freqEnd", l.freqEnd);
    l.start = Num(j, "start", l.start);
    l.duration = Num(j, "duration", l.duration);
    l.gain = Num(j, "gain", l.gain);
    l.attack = Num(j, "attack", l.attack);
    l.release = Num(j, "release", l.release);
    l.every = Num(j, "every", l.every);
    if (l.duration <= 0 || l.freq < 0 || l.every < 0) return error = "layer duration must be > 0, freq and every >= 0", false;
    return true;
}

// A song is a quiet tick on every beat, a brighter one on the first beat of each bar.
bool ParseSong(const Json& j, std::vector<ClipLayer>& layers, std::string& error) {
    float bpm = Num(j, "bpm", 0);
    if (bpm <= 0) return error = "a song needs \"bpm\" > 0", false;
    float beat = 60.f / bpm;
    float offset = Num(j, "offset", 0);
    int bar = static_cast<int>(Num(j, "beatsPerBar", 4));
    ClipLayer tick;
    tick.wave = ClipLayer::Wave::Sine;
    tick.freq = Num(j, "freq", 220);
    tick.start = offset;
    tick.duration = std::min(0.08f, beat * 0.5f);
    tick.gain = Num(j, "gain", 0.08f);
    tick.attack = 0.002f;
    tick.release = tick.duration * 0.8f;
    tick.every = beat;
    layers.push_back(tick);
    if (bar > 1) {
        ClipLayer accent = tick;
        accent.freq = tick.freq * 2;
        accent.gain = tick.gain * 0.6f;
        accent.every = beat * static_cast<float>(bar);
        layers.push_back(accent);
    }
    return true;
}

bool Load(std::string* error) {
    Table& t = T();
    t.clips.clear();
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
    try {
        j = Json::parse(*text);
    } catch (const std::exception& e) {
        return fail(std::string("not JSON: ") + e.what());
    }
    if (!j.is_object() || !j.contains("clips") || !j["clips"].is_array()) return fail("expects {\"clips\": [...]}");
    for (const Json& c : j["clips"]) {
        auto d = std::make_shared<AudioClipData>();
        if (!c.is_object() || !c.contains("name") || !c["name"].is_string())
            return fail("every clip needs a \"name\"");
        d->name = c["name"].get<std::string>();
        const std::string where = "clip \"" + d->name + "\": ";
        if (!c.contains("length") || !c["length"].is_number() || c["length"].get<double>() <= 0)
            return fail(where + "needs a \"length\" > 0 (seconds)");
        d->length = c["length"].get<double>();
        std::string err;
        for (auto& [key, value] : c.items()) {
            if (key == "name" || key == "length") continue;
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
        if (t.clips.count(d->name)) return fail(where + "listed twice");
        t.clips[d->name] = std::move(d);
    }
    return true;
}

void EnsureLoaded() {
    if (!T().loaded || T().root != Content::Root()) Load(nullptr);
}

float WaveAt(ClipLayer::Wave w, double phase, uint32_t& noise) {
    double f = phase - std::floor(phase);
    switch (w) {
        case ClipLayer::Wave::Sine: return static_cast<float>(std::sin(f * 6.283185307179586));
        case ClipLayer::Wave::Square: return f < 0.5 ? 1.f : -1.f;
        case ClipLayer::Wave::Saw: return static_cast<float>(2 * f - 1);
        case ClipLayer::Wave::Triangle: return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
        case ClipLayer::Wave::Noise:
            noise = noise * 1664525u + 1013904223u;
            return static_cast<float>(noise >> 8) / 8388608.f - 1.f;
    }
    return 0;
}

void Render(const ClipLayer& l, double start, std::vector<float>& out) {
    const double rate = AudioClip::kSampleRate;
    size_t first = static_cast<size_t>(std::max(0.0, std::ceil(start * rate)));
    size_t last = std::min(out.size(), static_cast<size_t>((start + l.duration) * rate));
    double phase = 0;
    uint32_t noise = 22222u + static_cast<uint32_t>(first);
    float f1 = l.freqEnd >= 0 ? l.freqEnd : l.freq;
    for (size_t i = first; i < last; ++i) {
        double t = i / rate - start;
        double u = t / l.duration;
        double env = 1;
        if (l.attack > 0 && t < l.attack) env = t / l.attack;
        double left = l.duration - t;
        if (l.release > 0 && left < l.release) env = std::min(env, left / l.release);
        out[i] += static_cast<float>(WaveAt(l.wave, phase, noise) * l.gain * env);
        phase += (l.freq + (f1 - l.freq) * u) / rate;
    }
}
}  // namespace

const std::vector<int16_t>& AudioClipData::Samples() const {
    if (synthesised_) return samples_;
    synthesised_ = true;
    std::vector<float> mix(static_cast<size_t>(std::ceil(length * AudioClip::kSampleRate)), 0.f);
    for (const ClipLayer& l : layers) {
        if (l.every > 0) {
            for (double s = l.start; s < length; s += l.every) Render(l, s, mix);
        } else {
            Render(l, l.start, mix);
        }
    }
    samples_.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        samples_[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.f, 1.f) * 32767.f));
    return samples_;
}

AudioClip AudioClip::Find(std::string_view name) {
    EnsureLoaded();
    AudioClip c;
    auto it = T().clips.find(name);
    if (it != T().clips.end()) c.data_ = it->second;
    return c;
}

AudioClip AudioClip::Create(std::string name, double length) {
    auto d = std::make_shared<AudioClipData>();
    d->name = std::move(name);
    d->length = std::max(0.0, length);
    AudioClip c;
    c.data_ = std::move(d);
    return c;
}

const std::string& AudioClip::name() const {
    static const std::string empty;
    return data_ ? data_->name : empty;
}

double AudioClip::lengthExact() const { return data_ ? data_->length : 0.0; }

bool AudioClip::ReloadTable(std::string* error) { return Load(error); }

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
