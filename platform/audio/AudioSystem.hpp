#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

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
// until the game moves it (play, seek), so device and frame clocks never fight.
class AudioMixer {
public:
    explicit AudioMixer(int sampleRate = 44100) : rate_(sampleRate) {}
    void Submit(std::vector<MixVoice> voices);
    void Render(float* stereo, int frames);
    int sampleRate() const { return rate_; }
    size_t voiceCount() const { return voices_.size(); }

private:
    int rate_;
    std::mutex mutex_;
    std::vector<MixVoice> incoming_;
    bool hasIncoming_ = false;
    std::vector<MixVoice> voices_;  // device thread only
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
    AudioMixer mixer_;
};
