#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/ScoreSynth.hpp"

struct AudioClipData;
class AudioSource;

// What the mixer plays of one source.
struct MixVoice {
    uint64_t id = 0, generation = 0;
    std::shared_ptr<const AudioClipData> clip;
    double position = 0;  // seconds
    float rate = 1;       // pitch
    float volume = 1;
    bool loop = false;
};

// Our own mixer: sums the sounding sources into interleaved stereo floats. The game thread
// hands it the voices once a frame; the device thread renders. A voice keeps its own position
// until the game moves it (play, seek), so device and frame clocks never fight. A score's
// voice is synthesised here, block by block, on a player of the score pool; it starts or seeks
// whenever the game moves it. With no pool, or a pool in fallback, scores play their samples.
class AudioMixer {
public:
    explicit AudioMixer(int sampleRate = 44100) : rate_(sampleRate) {}
    ~AudioMixer();  // hands its players back to the pool
    void SetScorePool(ScoreSynthPool* pool) { pool_ = pool; }
    void Submit(std::vector<MixVoice> voices);
    void Render(float* stereo, int frames);
    int sampleRate() const { return rate_; }
    size_t voiceCount() const { return voices_.size(); }

private:
    struct Binding {
        uint64_t id = 0, generation = 0;
        ScorePlayer* player = nullptr;
        const AudioClipData* clip = nullptr;
    };
    bool Streams(const MixVoice& v) const;
    Binding* Bind(const MixVoice& v);
    void MixScore(MixVoice& v, float* stereo, int frames);
    void MixSamples(MixVoice& v, float* stereo, int frames);
    int rate_;
    std::mutex mutex_;
    std::vector<MixVoice> incoming_;
    bool hasIncoming_ = false;
    std::vector<MixVoice> voices_;  // device thread only
    std::vector<Binding> bindings_;  // device thread only
    ScoreSynthPool* pool_ = nullptr;
};

// The sources of the running game, their clocks, and the output device: an SDL2 audio
// device in window mode, a null device headless (nothing is heard, the clocks still run).
class AudioSystem {
public:
    static AudioSystem& Get();
    void Register(AudioSource* s);
    void Unregister(AudioSource* s);
    const std::vector<AudioSource*>& sources() const { return sources_; }
    bool deviceOpen() const { return deviceOpen_; }
    AudioMixer& mixer() { return mixer_; }
    ScoreSynthPool& scores() { return scores_; }

    // Frame side: advance every source by the real frame time; hand the voices to the mixer.
    void AdvanceClocks();
    void SubmitVoices();

private:
    AudioSystem() = default;
    void EnsureStarted();
    void OpenDevice();
    std::vector<AudioSource*> sources_;
    bool started_ = false;
    bool deviceOpen_ = false;
    double lastClock_ = -1;
    ScoreSynthPool scores_;  // before the mixer that plays on it
    AudioMixer mixer_;
};
