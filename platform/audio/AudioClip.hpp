#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Archive.hpp"

struct AudioClipData;
class MidiScore;

// A sound by name from the clip table content/audio/clips.json. Each clip has an exact length.
// An effect's samples are synthesised from the table's recipe the first time a mixer needs
// them; a song is a MIDI score, played by the synthesiser as it sounds, and its length and
// tempo are the score's.
class AudioClip {
public:
    static constexpr int kSampleRate = 22050;  // mono, of the synthesised samples

    AudioClip() = default;
    // The table's clip of that name; empty (and no log line) when there is none.
    static AudioClip Find(std::string_view name);
    // A silent clip made at run time.
    static AudioClip Create(std::string name, double length);

    explicit operator bool() const { return data_ != nullptr; }
    bool operator==(const AudioClip& o) const { return data_ == o.data_; }
    const std::string& name() const;
    float length() const { return static_cast<float>(lengthExact()); }
    double lengthExact() const;
    // A score's first tempo in beats per minute, and a beat's time through its tempo map;
    // 0 for a clip with no score.
    double bpm() const;
    double BeatTime(double beat) const;
    const std::shared_ptr<const AudioClipData>& data() const { return data_; }

    // Every clip of the table, by name.
    static std::vector<std::string> Names();
    // Reads the table again (content root changes, tests). False with `error` on a bad table.
    static bool ReloadTable(std::string* error = nullptr);

private:
    std::shared_ptr<const AudioClipData> data_;
};

// Authored by name; an unknown name is a content error.
void Serialize(Archive& a, AudioClip& clip);

// One layer of a clip's recipe: a wave from `start` for `duration` seconds, with a linear
// attack and release, a frequency sweep, optionally repeated every `every` seconds. Filters
// shape it (a low-pass that may sweep, a high-pass), vibrato wobbles its pitch, tremolo its
// level, and `decay` lets it die away like a struck thing.
struct ClipLayer {
    enum class Wave { Sine, Square, Saw, Triangle, Noise };
    Wave wave = Wave::Sine;
    float freq = 440, freqEnd = -1;  // freqEnd < 0: no sweep
    float start = 0, duration = 0.1f;
    float gain = 0.3f, attack = 0.005f, release = 0.05f;
    float every = 0;  // > 0: repeats until the clip ends
    float lowpass = 0, lowpassEnd = -1, highpass = 0;  // cut-offs in Hz; 0: none
    float vibrato = 0, vibratoDepth = 0;                // Hz, semitones
    float tremolo = 0, tremoloDepth = 0;                // Hz, 0..1
    float decay = 0;                                    // seconds to fall to 1/e; 0: none
};

struct AudioClipData {
    std::string name;
    double length = 0;
    std::vector<ClipLayer> layers;
    std::shared_ptr<const MidiScore> score;  // a song's; its samples are then a simple rendering
    // 16-bit mono samples at AudioClip::kSampleRate; filled once, on first use. A score's are
    // its notes on plain waves: what plays when there is no soundfont.
    const std::vector<int16_t>& Samples() const;

private:
    mutable std::vector<int16_t> samples_;
    mutable bool synthesised_ = false;
};
