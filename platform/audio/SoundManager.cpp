/*
 * Starts sound effects and keeps a record of each until it has ended. The Play, PlayAt and PlayOn
 * calls check the clip, choose or make a source and hand it to Begin, which fills in the defaults
 * and enters it in played_. The pause, resume, stop and pitch calls walk that same list, so they
 * reach only sounds started here. Update has to keep running, as it alone removes finished entries
 * and the sources made for them.
 */
#include "platform/audio/SoundManager.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"

REGISTER_COMPONENT(SoundManager);

namespace {
void TraceSfx(const char* key, std::string_view what, bool loop, GameObject* on) {
    auto e = Trace::Event("sfx");
    e.Str(key, what).Bool("loop", loop);
    if (on) e.Str("object", on->Path());
}
}  // namespace

AudioClip SoundManager::Named(std::string_view name) const {
    AudioClip c = AudioClip::Find(name);
    if (!c) Debug::LogWarning("SoundManager: no sound named \"" + std::string(name) + "\"");
    return c;
}

// Each call makes a new object, so sounds can overlap. Update knows these objects by their parent
// and the name "SFX"; change either here and it would destroy only the component.
AudioSource* SoundManager::OwnSource(const Vector3* point) {
    GameObject* go = GameObject::Create("SFX");
    go->transform().SetParent(&transform(), false);
    if (point) go->transform().SetPosition(*point);
    return go->AddComponent<AudioSource>();
}

AudioSource* SoundManager::SourceOn(GameObject* target) { return target->AddComponent<AudioSource>(); }

AudioSource* SoundManager::Begin(AudioSource* s, const AudioClip& clip, bool owned, bool loop, float delay,
                                 float volume, float pitch) {
    s->Stop();
    s->clip = clip;
    s->loop = loop;
    // Only the pitch of a running sound follows the manager: defaultPitch is recorded below, while
    // a default volume is fixed at its value now.
    s->SetVolume(volume == kDefault ? effectsVolume_ : volume);
    s->SetPitch(pitch == kDefault ? effectsPitch_ : pitch);
    s->PlayDelayed(delay);
    // One entry per source: a source played again reuses its record and keeps the first `owned`,
    // so one made by Play stays the manager's even when passed to PlayOn.
    auto it = std::find_if(played_.begin(), played_.end(), [s](const Played& p) { return p.source.get() == s; });
    if (it == played_.end()) it = played_.insert(played_.end(), Played{s, owned});
    it->defaultPitch = pitch == kDefault;
    // Cleared so that a later ResumeAll does not unpause a restarted source.
    it->pausedByManager = false;
    return s;
}

AudioSource* SoundManager::Play(const AudioClip& clip, bool loop, float delay, float volume, float pitch,
                                GameObject* target, bool) {
    if (!clip) {
        Debug::LogWarning("SoundManager: no clip to play");
        return nullptr;
    }
    TraceSfx("clip", clip.name(), loop, target);
    AudioSource* s = target ? SourceOn(target) : OwnSource(nullptr);
    return Begin(s, clip, true, loop, delay, volume, pitch);
}

AudioSource* SoundManager::Play(std::string_view name, bool loop, float delay, float volume, float pitch,
                                GameObject* target, bool) {
    // Traced before the lookup, so names missing from the clip table show up too.
    TraceSfx("name", name, loop, target);
    AudioClip clip = Named(name);
    if (!clip) return nullptr;
    AudioSource* s = target ? SourceOn(target) : OwnSource(nullptr);
    return Begin(s, clip, true, loop, delay, volume, pitch);
}

AudioSource* SoundManager::PlayAt(const AudioClip& clip, Vector3 point, bool loop, float delay, float volume,
                                  float pitch, bool) {
    if (!clip) {
        Debug::LogWarning("SoundManager: no clip to play");
        return nullptr;
    }
    TraceSfx("clip", clip.name(), loop, nullptr);
    return Begin(OwnSource(&point), clip, true, loop, delay, volume, pitch);
}

AudioSource* SoundManager::PlayAt(std::string_view name, Vector3 point, bool loop, float delay, float volume,
                                  float pitch, bool) {
    TraceSfx("name", name, loop, nullptr);
    AudioClip clip = Named(name);
    if (!clip) return nullptr;
    return Begin(OwnSource(&point), clip, true, loop, delay, volume, pitch);
}

AudioSource* SoundManager::PlayOn(AudioSource* source, const AudioClip& clip, bool loop, float delay, float volume,
                                  float pitch, bool ducking) {
    if (!source) return Play(clip, loop, delay, volume, pitch, nullptr, ducking);
    if (!clip) {
        Debug::LogWarning("SoundManager: no clip to play");
        return nullptr;
    }
    TraceSfx("clip", clip.name(), loop, source->gameObject());
    // Not owned: Update forgets this source when its sound ends but leaves the component alone.
    return Begin(source, clip, false, loop, delay, volume, pitch);
}

AudioSource* SoundManager::PlayOn(AudioSource* source, std::string_view name, bool loop, float delay, float volume,
                                  float pitch, bool ducking) {
    if (!source) return Play(name, loop, delay, volume, pitch, nullptr, ducking);
    TraceSfx("name", name, loop, source->gameObject());
    AudioClip clip = Named(name);
    if (!clip) return nullptr;
    return Begin(source, clip, false, loop, delay, volume, pitch);
}

void SoundManager::SetEffectsVolume(float v) { effectsVolume_ = std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }

void SoundManager::SetEffectsPitch(float p) {
    // NaN gets its own branch because std::clamp would pass it through; otherwise 5 becomes 3 and
    // -1 becomes 0.
    effectsPitch_ = std::isnan(p) ? 1.f : std::clamp(p, 0.f, 3.f);
    for (Played& p2 : played_)
        if (p2.defaultPitch && p2.source) p2.source->SetPitch(effectsPitch_);
}

// Only sounds playing now are marked, so ResumeAll leaves alone those their callers had paused.
void SoundManager::PauseAll() {
    for (Played& p : played_)
        if (p.source && p.source->isPlaying()) {
            p.source->Pause();
            p.pausedByManager = true;
        }
}

void SoundManager::ResumeAll() {
    for (Played& p : played_)
        if (p.source && p.pausedByManager) {
            p.source->UnPause();
            p.pausedByManager = false;
        }
}

void SoundManager::StopAll() {
    for (Played& p : played_)
        if (p.source) {
            p.source->Stop();
            p.pausedByManager = false;
        }
}

void SoundManager::Update() {
    // Ended sounds: the manager's own sources go, the callers' sources are forgotten.
    std::erase_if(played_, [this](Played& p) {
        AudioSource* s = p.source.get();
        if (!s) return true;
        // A paused sound has not ended and keeps its entry.
        if (s->isPlaying() || s->isPaused()) return false;
        if (p.owned) {
            // A source added to a target goes alone, so the target object survives; one on its own
            // "SFX" object takes that object with it.
            if (s->transform().parent() == &transform() && s->gameObject()->name == "SFX")
                Destroy(s->gameObject());
            else
                Destroy(s);
        }
        return true;
    });
}
