#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/MidiScore.hpp"

// The General MIDI soundfonts looked for, best first.
std::vector<std::string> DefaultSoundFonts();
// The first of `candidates` that is a readable file; empty when there is none.
std::string FindSoundFont(const std::vector<std::string>& candidates);

// One synthesiser playing one score, block by block, as the mixer asks. Events are sent
// on the sample they fall on (to the synthesiser's 64-sample block); a seek resets the
// synthesiser, restores each channel's programs and controllers, and sounds again the
// notes held across the seek point.
class ScorePlayer {
public:
    ~ScorePlayer();
    // Loads the soundfont (slow: a tenth of a second or more). Null with `error`.
    static std::unique_ptr<ScorePlayer> Create(const std::string& soundFont, int sampleRate, std::string* error = nullptr);
    // Another synthesiser on the soundfont `owner` loaded; `owner` must outlive it.
    static std::unique_ptr<ScorePlayer> Sharing(ScorePlayer& owner);

    void Start(std::shared_ptr<const MidiScore> score, double seconds);
    // Adds `frames` of interleaved stereo into `stereo`, times `gain`. `speed` plays the
    // score faster or slower (tape-like, pitch with it). Past the end: silence, or from the
    // top when `loop`.
    void Mix(float* stereo, int frames, double speed, float gain, bool loop);
    void Silence();  // drops the score and every sounding note
    const MidiScore* score() const { return score_.get(); }
    int sampleRate() const { return rate_; }

private:
    struct Synth;
    ScorePlayer() = default;
    void Reset();
    void Produce(int frames, bool loop);
    void Send(const MidiScore::Event& e);
    std::unique_ptr<Synth> synth_;
    std::shared_ptr<const MidiScore> score_;
    int rate_ = 44100;
    size_t next_ = 0;          // next event to send
    int64_t frame_ = 0;        // synthesiser frames rendered, from the score's start
    int64_t endFrame_ = 0;
    bool ended_ = false;
    std::vector<float> left_, right_;  // rendered, not yet read
    size_t readAt_ = 0;
    double frac_ = 0;
    std::vector<float> tmpL_, tmpR_;
};

// The mixer's synthesisers: loaded once on a thread of their own, so that no frame and no
// audio block waits for a soundfont. Until they are ready a score is silent; with no
// soundfont it says so once and scores play on the built-in synthesis.
class ScoreSynthPool {
public:
    ScoreSynthPool() = default;
    ~ScoreSynthPool();
    // False, with one warning in the log, when none of `soundFonts` exists. With `wait`
    // the synthesisers are loaded before it returns (tests and tools).
    bool Begin(const std::vector<std::string>& soundFonts, int sampleRate, int players, bool wait);
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // No soundfont, or it failed to load: scores sound through their samples instead.
    bool fallback() const { return fallback_.load(std::memory_order_acquire); }
    const std::string& soundFont() const { return font_; }
    // The audio thread's: a free player, or null.
    ScorePlayer* Acquire();
    void Release(ScorePlayer* p);

    // Game thread: a load failure found by the loading thread, logged once.
    void ReportProblems();

private:
    void Load(int sampleRate, int players);
    std::string font_;
    std::unique_ptr<ScorePlayer> owner_;
    std::vector<std::unique_ptr<ScorePlayer>> players_;
    std::vector<bool> busy_;
    std::atomic<bool> ready_{false}, fallback_{false}, problem_{false};
    bool warned_ = false, begun_ = false;
    std::string loadError_;
    std::thread loader_;
};

// Renders `seconds` of `score` from `from`, interleaved stereo at `sampleRate`, on a
// synthesiser of its own. Empty with `error` when the soundfont does not load.
std::vector<float> RenderScore(const std::shared_ptr<const MidiScore>& score, const std::string& soundFont,
                               int sampleRate, double from, double seconds, bool loop = false,
                               std::string* error = nullptr);
