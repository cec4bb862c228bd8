#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSystem.hpp"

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
