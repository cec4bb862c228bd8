/*
 * Carries sound from the game's sources to the output device across two threads. At frame begin
 * the system advances the source clocks, and at frame end it copies the sounding sources into
 * voices and submits them. The device thread calls Render, which takes the newest list and adds
 * each voice into the stereo buffer, from samples or through a pooled score player. The mutex
 * guards only the handover; the mixer's current voices and bindings belong to the device thread.
 * The first source to register installs the hooks and, unless headless, opens the device.
 */
#include "platform/audio/AudioSystem.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"

#if defined(VOVIV_SDL2)
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>
#endif

AudioMixer::~AudioMixer() {
    if (pool_)
        for (Binding& b : bindings_) pool_->Release(b.player);
}

// A list the device has not yet taken is replaced, so only the newest counts. The flag is needed
// because an empty list is news too: it silences everything.
void AudioMixer::Submit(std::vector<MixVoice> voices) {
    std::lock_guard lock(mutex_);
    incoming_ = std::move(voices);
    hasIncoming_ = true;
}

void AudioMixer::Render(float* stereo, int frames) {
    std::fill(stereo, stereo + 2 * static_cast<size_t>(frames), 0.f);
    {
        std::lock_guard lock(mutex_);
        if (hasIncoming_) {
            // Voices the game did not move keep the position the device reached.
            for (MixVoice& v : incoming_)
                for (const MixVoice& old : voices_)
                    if (old.id == v.id && old.generation == v.generation) {
                        // This also carries over the -1 of an ended voice, so it stays silent
                        // while the game still submits it under the same generation.
                        v.position = old.position;
                        break;
                    }
            // The old list stays in incoming_ until the next Submit replaces it, so its clip
            // references are dropped there and not in the device callback.
            voices_.swap(incoming_);
            hasIncoming_ = false;
        }
    }
    // Players of voices that are gone go back to the pool.
    for (size_t i = 0; i < bindings_.size();) {
        // A binding also ends when its source now holds a clip without a score, or the pool has
        // fallen back. This runs before mixing, so a freed player can be acquired in the same
        // block.
        bool kept = false;
        for (const MixVoice& v : voices_) kept = kept || (v.id == bindings_[i].id && Streams(v));
        if (kept) {
            ++i;
            continue;
        }
        if (pool_) pool_->Release(bindings_[i].player);
        bindings_.erase(bindings_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (MixVoice& v : voices_) {
        if (!v.clip || v.position < 0) continue;
        if (Streams(v)) MixScore(v, stereo, frames);
        else MixSamples(v, stereo, frames);
    }
}

bool AudioMixer::Streams(const MixVoice& v) const {
    return v.clip && v.clip->score && pool_ && !pool_->fallback();
}

// Finds or starts the player for a voice; the caller must have checked Streams, as pool_ and the
// score are used unchecked. The pointer is good only until bindings_ next changes. After a null
// the next block tries again, from the position reached by then.
AudioMixer::Binding* AudioMixer::Bind(const MixVoice& v) {
    for (Binding& b : bindings_)
        if (b.id == v.id) {
            // The clip is compared as well because assigning a source's public clip field does not
            // raise its generation.
            if (b.generation != v.generation || b.clip != v.clip.get()) {
                b.player->Start(v.clip->score, v.position);  // the game moved it: seek
                b.generation = v.generation;
                b.clip = v.clip.get();
            }
            return &b;
        }
    ScorePlayer* p = pool_->Acquire();
    if (!p) return nullptr;  // still loading, or every player busy
    p->Start(v.clip->score, v.position);
    bindings_.push_back({v.id, v.generation, p, v.clip.get()});
    return &bindings_.back();
}

void AudioMixer::MixScore(MixVoice& v, float* stereo, int frames) {
    const double length = v.clip->length;
    if (v.rate > 0) {
        Binding* b = Bind(v);
        if (b && v.volume > 0) b->player->Mix(stereo, frames, v.rate, v.volume, v.loop);
    }
    // The position runs on whether or not the voice is heard, as a sample voice's does.
    double pos = v.position + static_cast<double>(frames) * v.rate / rate_;
    // -1 marks an ended voice, which Render skips until a new generation arrives.
    if (pos >= length) pos = v.loop && length > 0 ? std::fmod(pos, length) : -1;
    v.position = pos;
}

// Resamples by linear interpolation. At rate 1 and 44100 Hz output the step is 22050 / 44100 =
// 0.5, so a position of 10.5 gives the mean of samples 10 and 11. Positions are counted in samples
// inside the loop and turned back into seconds at the end.
void AudioMixer::MixSamples(MixVoice& v, float* stereo, int frames) {
    const double clipRate = AudioClip::kSampleRate;
    const std::vector<int16_t>& s = v.clip->Samples();
    const size_t n = s.size();
    if (n == 0 || v.volume <= 0 || v.rate <= 0) return;
    const double step = v.rate * clipRate / rate_;
    double pos = v.position * clipRate;
    const float gain = v.volume / 32768.f;
    float* out = stereo;
    for (int i = 0; i < frames; ++i) {
        // Checked before each read, so a position that ends a block beyond the last sample is
        // wrapped or ended at the start of the next one.
        if (pos >= static_cast<double>(n)) {
            if (!v.loop) {
                pos = -1;  // ended: stays silent until the game moves it
                break;
            }
            pos = std::fmod(pos, static_cast<double>(n));
        }
        size_t k = static_cast<size_t>(pos);
        float frac = static_cast<float>(pos - static_cast<double>(k));
        // The last sample blends into the first one when looping, otherwise into silence.
        float a = s[k], b = k + 1 < n ? s[k + 1] : (v.loop ? s[0] : 0.f);
        float x = (a + (b - a) * frac) * gain;
        out[0] += x;
        out[1] += x;
        out += 2;
        pos += step;
    }
    v.position = pos < 0 ? -1 : pos / clipRate;
}

AudioSystem& AudioSystem::Get() {
    static AudioSystem s;
    return s;
}

void AudioSystem::Register(AudioSource* s) {
    EnsureStarted();
    sources_.push_back(s);
}

void AudioSystem::Unregister(AudioSource* s) {
    auto it = std::find(sources_.begin(), sources_.end(), s);
    if (it != sources_.end()) sources_.erase(it);
}

// The clock is read here so that time before the first source existed is not played.
void AudioSystem::EnsureStarted() {
    if (started_) return;
    started_ = true;
    lastClock_ = Time::unscaledTimeExact();
    Engine& e = Engine::Get();
    e.AddHook(EnginePhase::FrameBegin, [this] { AdvanceClocks(); });
    e.AddHook(EnginePhase::FrameEnd, [this] { SubmitVoices(); });
    e.AddSceneSwitchHook([this](const std::string& scene) {
        if (scene.empty()) lastClock_ = Time::unscaledTimeExact();  // a test reset puts the clock back to 0
    });
    if (!Application::isHeadless()) OpenDevice();
}

void AudioSystem::AdvanceClocks() {
    double now = Time::unscaledTimeExact();
    double dt = now - lastClock_;
    // Stored before the early return, so a clock that went backwards becomes the new base.
    lastClock_ = now;
    if (dt <= 0) return;
    // Copy: a source may be created or destroyed by nothing here, but stay safe.
    for (AudioSource* s : std::vector<AudioSource*>(sources_)) s->Advance(dt);
}

void AudioSystem::SubmitVoices() {
    if (!deviceOpen_) return;
    scores_.ReportProblems();
    std::vector<MixVoice> voices;
    for (AudioSource* s : sources_) {
        // A muted source sends no voice but its clock runs on, so when unmuted it comes in at the
        // game's current position.
        if (!s->sounding() || s->mute) continue;
        MixVoice v;
        v.id = s->id();
        v.generation = s->generation();
        v.clip = s->clip.data();
        // Effects are synthesised here, on the game thread, once; a score only without a soundfont.
        if (!v.clip->score || scores_.fallback()) v.clip->Samples();
        v.position = s->timeExact();
        v.rate = s->pitch();
        v.volume = s->volume();
        v.loop = s->loop;
        voices.push_back(std::move(v));
    }
    mixer_.Submit(std::move(voices));
}

#if defined(VOVIV_SDL2)
namespace {
SDL_AudioDeviceID g_device = 0;
// Two songs cross-fading and one more starting.
constexpr int kScorePlayers = 3;

void Callback(void* user, Uint8* stream, int bytes) {
    auto* mixer = static_cast<AudioMixer*>(user);
    int frames = bytes / static_cast<int>(2 * sizeof(float));
    float* out = reinterpret_cast<float*>(stream);
    mixer->Render(out, frames);
    // Voices are summed without a limit, so the total is clamped only here, once all are in.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

void CloseDevice() {
    if (g_device) SDL_CloseAudioDevice(g_device);
    g_device = 0;
}

// The sound libraries under SDL print their own lines while they look for a device; the
// game says once, itself, when there is none.
class QuietStderr {
public:
    // Redirects stderr for the whole process while it lives. The flush sends text already buffered
    // to the real stderr first, and nothing is redirected unless the old descriptor was saved.
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }

private:
    int saved_ = -1;
};
}  // namespace

void AudioSystem::OpenDevice() {
    std::string problem;
    {
        // The inner scope restores stderr before the warning below is logged; otherwise the
        // warning could be lost as well.
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) problem = SDL_GetError();
    }
    if (!problem.empty()) {
        Debug::LogWarning("audio: no sound device (" + problem + "), play is silent");
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = mixer_.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    want.userdata = &mixer_;
    {
        QuietStderr quiet;
        // With no allowed changes SDL converts to the wanted format itself, so the callback can
        // count on stereo floats at the mixer's rate.
        g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!g_device) problem = SDL_GetError();
    }
    if (!g_device) {
        Debug::LogWarning("audio: no sound device (" + problem + "), play is silent");
        return;
    }
    // The synthesisers load on their own thread; the scores are silent for that moment.
    mixer_.SetScorePool(&scores_);
    scores_.Begin(DefaultSoundFonts(), mixer_.sampleRate(), kScorePlayers, false);
    deviceOpen_ = true;
    // Exit handlers run in reverse order, and the AudioSystem static was built before this call,
    // so the device closes before the mixer is destroyed.
    std::atexit(CloseDevice);
    // SDL opens devices paused, so the callback first runs from here. SetScorePool takes no lock
    // and relies on that.
    SDL_PauseAudioDevice(g_device, 0);
}
#else
void AudioSystem::OpenDevice() {}  // built without SDL2: the null device
#endif
