#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/ScoreSynth.hpp"

// Mixing 32 sounding sources for one second of 44.1 kHz stereo, in device-sized blocks.
static void BM_Mix32SourcesOneSecond(benchmark::State& state) {
    const char* names[] = {"sfx_grim", "sfx_warpportal_suck", "sfx_finish_level", "sfx_screen_dead"};
    std::vector<MixVoice> voices;
    for (int i = 0; i < 32; ++i) {
        AudioClip c = AudioClip::Find(names[i % 4]);
        MixVoice v;
        v.id = static_cast<uint64_t>(i + 1);
        v.generation = 1;
        v.clip = c.data();
        v.clip->Samples();
        v.position = 0.01 * i;
        v.rate = 0.5f + 0.05f * static_cast<float>(i % 10);  // pitched: the resampling path
        v.volume = 0.5f;
        v.loop = true;
        voices.push_back(v);
    }
    AudioMixer mixer(44100);
    constexpr int kBlock = 1024;
    std::vector<float> out(2 * kBlock);
    for (auto _ : state) {
        mixer.Submit(voices);
        for (int done = 0; done < 44100; done += kBlock) {
            mixer.Render(out.data(), std::min(kBlock, 44100 - done));
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["voices"] = static_cast<double>(mixer.voiceCount());
}
BENCHMARK(BM_Mix32SourcesOneSecond)->Unit(benchmark::kMillisecond);

namespace {
// The synthesisers of the benchmarks below, loaded once.
ScoreSynthPool& Pool() {
    static ScoreSynthPool pool;
    static bool begun = pool.Begin(DefaultSoundFonts(), 44100, 2, true);
    (void)begun;
    return pool;
}

MixVoice Voice(const char* name, uint64_t id, double position, bool loop, float volume = 0.8f) {
    MixVoice v;
    v.id = id;
    v.generation = 1;
    v.clip = AudioClip::Find(name).data();
    if (!v.clip->score) v.clip->Samples();
    v.position = position;
    v.loop = loop;
    v.volume = volume;
    return v;
}
}  // namespace

// A stage-1 level as it sounds: its song synthesised as it plays, the wind and forest beds,
// and a few effects at a time; one second of 44.1 kHz stereo in device-sized blocks. The
// real time per second of sound is the share of one core that the sound costs.
static void BM_LevelArrangementOneSecond(benchmark::State& state) {
    if (Pool().fallback()) return state.SkipWithError("no General MIDI soundfont");
    AudioMixer mixer(44100);
    mixer.SetScorePool(&Pool());
    mixer.Submit({Voice("music_stage1", 1, 8.0, true), Voice("amb_wind_bed", 2, 0, true, 0.5f),
                  Voice("amb_forest_bed", 3, 0, true, 0.5f), Voice("sfx_footstep_grass", 4, 0, true),
                  Voice("sfx_jump", 5, 0, true), Voice("sfx_checkpoint", 6, 0, true)});
    constexpr int kBlock = 1024;
    std::vector<float> out(2 * kBlock);
    float peak = 0;
    for (auto _ : state) {
        for (int done = 0; done < 44100; done += kBlock) {
            mixer.Render(out.data(), std::min(kBlock, 44100 - done));
            benchmark::DoNotOptimize(out.data());
        }
        for (float x : out) peak = std::max(peak, std::abs(x));
    }
    state.counters["peak"] = peak;  // the song is heard, not skipped
}
BENCHMARK(BM_LevelArrangementOneSecond)->Unit(benchmark::kMillisecond)->UseRealTime();

// The song's time set by the game: the synthesiser resets, restores the channels, sounds the
// held notes, and renders the first block from there.
static void BM_ScoreSeek(benchmark::State& state) {
    if (Pool().fallback()) return state.SkipWithError("no General MIDI soundfont");
    AudioMixer mixer(44100);
    mixer.SetScorePool(&Pool());
    MixVoice v = Voice("music_stage2", 1, 0, true);
    std::vector<float> out(2 * 1024);
    double at = 0;
    for (auto _ : state) {
        v.generation++;
        at = std::fmod(at + 17.3, v.clip->length);
        v.position = at;
        mixer.Submit({v});
        mixer.Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ScoreSeek)->Unit(benchmark::kMillisecond);

// The frame's side while the device renders songs: handing over the voices never waits on
// the synthesiser, whose work happens outside the hand-over's lock.
static void BM_FrameHandOverWhileSynthesising(benchmark::State& state) {
    if (Pool().fallback()) return state.SkipWithError("no General MIDI soundfont");
    AudioMixer mixer(44100);
    mixer.SetScorePool(&Pool());
    std::vector<MixVoice> voices{Voice("music_boss1_battle", 1, 0, true), Voice("music_boss1", 2, 0, true)};
    mixer.Submit(voices);
    std::atomic<bool> stop{false};
    std::thread device([&] {
        std::vector<float> out(2 * 1024);
        while (!stop.load()) mixer.Render(out.data(), 1024);
    });
    double worst = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        mixer.Submit(voices);
        worst = std::max(worst, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    stop = true;
    device.join();
    state.counters["worst_us"] = worst;
}
BENCHMARK(BM_FrameHandOverWhileSynthesising)->Unit(benchmark::kMicrosecond)->Iterations(20000);
