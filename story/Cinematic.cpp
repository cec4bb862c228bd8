/*
 * Runs a storyboard from Start to a completion message, by one of two coroutines. PlaySyncCo
 * compares the song's position each frame with the start and end times that Awake computed;
 * PlayCo, used without a song or without syncing, waits out each picture's length instead. Both
 * share the blocker fades and run a picture's captions in a separate coroutine, which they stop at
 * its end. Awake must come first, as it fetches the blocker and caption from the GUI and may turn
 * syncing off. In speed run mode Start returns before either coroutine.
 */
#include "story/Cinematic.hpp"

#include <algorithm>
#include <cctype>
#include <limits>

#include "gameplay/BGMusicManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/tween/NamedTween.hpp"
#include "state/Globals.hpp"
#include "story/CinematicGUI.hpp"
#include "platform/ui/RectTransform.hpp"
#include "story/CinematicTextCaptionBase.hpp"

REGISTER_COMPONENT(Cinematic);

namespace {
// The casts are needed because std::isspace is undefined for negative values, which UTF-8 bytes
// can be in a plain char. Text of blanks alone gives an empty string.
std::string Trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

void Cinematic::CinematicSceneCaption::Fields(Archive& a) {
    a("text", text)("charType", charType)("duration", duration)("delay", delay)("onlyOnNonEnglish", onlyOnNonEnglish);
}

void Cinematic::CinematicScene::Fields(Archive& a) {
    a("scene", scene)("duration", duration)("isCrossFadeToNext", isCrossFadeToNext)("captions", captions);
}

void Cinematic::Fields(Archive& a) {
    a("cinematicGUI", cinematicGUI)("rectTransform", rectTransform)("cinematicId", cinematicId)(
        "isLocalizationReady", isLocalizationReady)("song", song)("songTimeOffset", songTimeOffset)(
        "isSyncWithSong", isSyncWithSong)("scenes", scenes)("sceneStartIndex", sceneStartIndex)(
        "blockerInTime", blockerInTime)("blockerTime", blockerTime)("blockerOutTime", blockerOutTime);
}

void Cinematic::Awake() {
    if (cinematicGUI) {
        blocker = cinematicGUI->blocker;
        textCaption = cinematicGUI->textCaption;
    }
    if (!song) isSyncWithSong = false;
    if (!song || !isSyncWithSong) return;
    // The schedule in song seconds: a reveal after every black, then the picture's time.
    float sum = 0;
    // True at first because the opening picture is also revealed from black. With the default
    // times, no offset and two 5 s pictures, the first runs from 0 to 5.5, 0.1 s of black follows,
    // and the second runs from 5.6 to 11.1.
    bool previousCrossFades = true;
    for (auto& s : scenes) {
        s.startTime = sum + songTimeOffset;
        if (previousCrossFades) sum += blockerOutTime;
        sum += s.duration;
        s.endTime = sum + songTimeOffset;
        if (s.isCrossFadeToNext) sum += blockerTime;
        previousCrossFades = s.isCrossFadeToNext;
    }
}

void Cinematic::Start() {
    isPlaying_ = false;
    isEnglish = Lower(Localization::CurrentLanguage()).find("english") != std::string::npos;
    for (auto& s : scenes)
        if (s.scene) s.scene->SetActive(false);
    if (textCaption) textCaption->Fade(0, 0);
    if (blocker) blocker->SetActive(true);
    BGMusicManager* music = BGMusicManager::Instance();
    if (Globals::isSpeedRunMode()) {
        // the scene script hands over by itself
        if (music) music->StopMusic(0);
        return;
    }
    if (song && music) {
        // min() is the smallest positive normal float, so this holds for practically any offset
        // above zero. The song is then moved to that offset, which the schedule's times include
        // too.
        if (songTimeOffset > std::numeric_limits<float>::min()) {
            music->PlayMusic(song, AudioClip(), 1, 0, 2);
            if (music->music) music->music->SetTime(songTimeOffset);
        } else {
            music->PlayMusic(song, AudioClip(), 1, 4, 2);
        }
    }
    StartCoroutine("Play", isSyncWithSong ? PlaySyncCo() : PlayCo());
}

void Cinematic::SendComplete() {
    Trace::Event("cinematic").Str("id", cinematicId).Str("state", "completed");
    SendMessageUpwards("CinematicOnComplete");
    SendMessage("CinematicOnComplete");
}

void Cinematic::FadeBlockerTo(float alpha, float duration) {
    if (!blocker) return;
    NamedTween::FadeTo(blocker.get(), {{"alpha", alpha}, {"time", duration}, {"easetype", "linear"}});
}

Routine Cinematic::FadeBlockerCo(float delay) {
    co_await WaitForSeconds{delay};
    FadeBlockerTo(1, blockerInTime);
}

void Cinematic::TraceScene(int index) const {
    Trace::Event("cinematic").Str("id", cinematicId).Str("state", "scene").Int("n", index);
}

void Cinematic::StartCaptions(CinematicScene& scene) {
    if (!scene.captions.empty()) {
        captionRoutine_ = StartCoroutine("PlayCaption", PlayCaptionCo(scene.captions));
    } else {
        if (textCaption) textCaption->SetText("");
        StopCaptions();
    }
}

void Cinematic::StopCaptions() {
    if (captionRoutine_) StopCoroutine(captionRoutine_);
    captionRoutine_ = {};
}

Routine Cinematic::PlaySyncCo() {
    isPlaying_ = true;
    currentSceneIndex = -1;
    // nothing to wait for
    if (scenes.empty()) {
        isPlaying_ = false;
        SendComplete();
        co_return;
    }
    float time = 0;
    const int last = static_cast<int>(scenes.size()) - 1;
    while (true) {
        // SetIsPlaying(false) from outside ends the show here on the next pass, with the
        // completion message still sent.
        if (!isPlaying_) {
            SendComplete();
            co_return;
        }
        BGMusicManager* music = BGMusicManager::Instance();
        AudioSource* source = music ? music->music.get() : nullptr;
        // The song is the clock while it lasts. Past the clip's length, or with no source, frame
        // time carries on, so pictures scheduled beyond the song's end still finish.
        if (source && time < source->clipLength())
            time = source->time();
        else
            time += Time::deltaTime();

        if (currentSceneIndex >= 0) {
            CinematicScene& cur = scenes[currentSceneIndex];
            if (cur.state == CinematicScene::State::Shown || cur.state == CinematicScene::State::PreFinished) {
                // Starts the fade early so that the screen is black at the end: for an end of 5.5
                // and a fade of 0.5 s, at 5.0. PreFinished keeps it from starting again each
                // frame.
                if (cur.state == CinematicScene::State::Shown && cur.isCrossFadeToNext &&
                    time >= cur.endTime - blockerInTime) {
                    FadeBlockerTo(1, blockerInTime);
                    if (textCaption) textCaption->Fade(0, 0.4f);
                    cur.state = CinematicScene::State::PreFinished;
                }
                const bool isLast = currentSceneIndex == last;
                // The last picture ends blockerInTime early, at 10.6 instead of 11.1, and the
                // routine returns before switching it off, so it stays active.
                if (time >= cur.endTime || (isLast && time >= cur.endTime - blockerInTime)) {
                    cur.state = CinematicScene::State::Finished;
                    StopCaptions();
                    if (isLast) {
                        isPlaying_ = false;
                        SendComplete();
                        co_return;
                    }
                    if (cur.scene) cur.scene->SetActive(false);
                }
            }
        }

        // the latest start reached wins; the ones jumped over stay waiting
        int next = -1;
        for (int i = currentSceneIndex + 1; i <= last; ++i)
            if (scenes[i].state == CinematicScene::State::Waiting && time >= scenes[i].startTime) next = i;
        if (next >= 0) {
            currentSceneIndex = next;
            CinematicScene& s = scenes[next];
            if (s.scene) s.scene->SetActive(true);
            s.state = CinematicScene::State::Shown;
            TraceScene(next);
            StartCaptions(s);
            FadeBlockerTo(0, blockerOutTime);
        }
        co_await NextFrame{};
    }
}

Routine Cinematic::PlayCo() {
    isPlaying_ = true;
    for (int i = 0;; ++i) {
        if (i >= static_cast<int>(scenes.size())) {
            SendComplete();
            isPlaying_ = false;
            co_return;
        }
        currentSceneIndex = i;
        // This reference lives across the wait below, so scenes must not be resized while playing.
        CinematicScene& s = scenes[i];
        if (s.scene) s.scene->SetActive(true);
        s.state = CinematicScene::State::Shown;
        TraceScene(i);
        StartCaptions(s);
        float a = 0;
        // A reveal is due only when the blocker is up: at the start or after a fade to black.
        // Otherwise pictures change with a plain cut.
        if (i == 0 || scenes[i - 1].isCrossFadeToNext) {
            FadeBlockerTo(0, blockerOutTime);
            a = blockerOutTime;
        }
        // With default times a first picture of 5 s waits 5.6 s in all: 0.5 of reveal, 5 of
        // picture, 0.1 of black. FadeBlockerCo starts its fade at 5.0, so it is black from 5.5.
        float wait = a + s.duration;
        if (s.isCrossFadeToNext) {
            StartCoroutine("FadeBlocker", FadeBlockerCo(a + s.duration - blockerInTime));
            wait += blockerTime;
        }
        co_await WaitForSeconds{wait};
        StopCaptions();
        if (textCaption) textCaption->Fade(0, 0.4f);
        s.state = CinematicScene::State::Finished;
        if (i + 1 < static_cast<int>(scenes.size()) && s.scene) s.scene->SetActive(false);
    }
}

std::string Cinematic::CaptionText(const CinematicSceneCaption& caption) const {
    // Only the term is trimmed, since stray blanks would make another key; the raw text is
    // returned as written.
    if (isLocalizationReady) return Localization::Translate("Cinematic_" + cinematicId + "/" + Trimmed(caption.text));
    return caption.text;
}

Routine Cinematic::PlayCaptionCo(std::vector<CinematicSceneCaption> captions) {
    if (textCaption) textCaption->Fade(0, 0);
    for (const auto& c : captions) {
        co_await WaitForSeconds{c.delay};
        // A caption skipped in English still takes its delay and duration, so later ones keep
        // their times: after a delay of 1 and a duration of 2, the next one's delay counts from 3.
        if (!(c.onlyOnNonEnglish && isEnglish)) {
            Trace::Event("caption").Str("key", isLocalizationReady ? "Cinematic_" + cinematicId + "/" + Trimmed(c.text) : c.text);
            if (textCaption) {
                textCaption->SetText(CaptionText(c), c.charType);
                textCaption->Fade(1, 0.4f);
            }
        }
        co_await WaitForSeconds{c.duration};
        if (textCaption) textCaption->Fade(0, 0.4f);
    }
}
