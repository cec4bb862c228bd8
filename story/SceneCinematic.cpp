/*
 * Takes a cinematic's scene from its opening fade to the request for the next scene. Start
 * launches timed routines for the song title and the control note, while Update watches for two
 * Space presses. Completion, OnClickSkip and the double press all meet in End, which lets only the
 * first through; EndCo then fades out, and EndEnd unlocks the memo and picks the loading scene. A
 * speed run goes from Start straight to EndEnd.
 */
#include "story/SceneCinematic.hpp"

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/SceneRequest.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"
#include "platform/input/Input.hpp"
#include "platform/tween/NamedTween.hpp"
#include "screens/ScreenFader.hpp"
#include "state/Globals.hpp"
#include "state/QAVDataManager.hpp"
#include "story/Cinematic.hpp"
#include "story/SceneCinematicIntro.hpp"

REGISTER_COMPONENT(SceneCinematic);
REGISTER_COMPONENT(SceneCinematicIntro);

void SceneCinematicIntro::Fields(Archive& a) { a("mainCamera", mainCamera); }

void SceneCinematic::Fields(Archive& a) {
    a("memoId", memoId)("controlNote", controlNote)("songTitle", songTitle)("songTitleDuration", songTitleDuration)(
        "songTitleDelay", songTitleDelay)("screenFader", screenFader)("startFaderDuration", startFaderDuration)(
        "startFaderColor", startFaderColor)("endFaderDuration", endFaderDuration)("endFaderColor", endFaderColor)(
        "nextSceneName", nextSceneName)("withLoading", withLoading)("withBlankLoading", withBlankLoading)(
        "isStopMusicOnDestroy", isStopMusicOnDestroy);
}

void SceneCinematic::Awake() { bgMusic = BGMusicManager::Instance(); }

void SceneCinematic::Start() {
    if (controlNote) controlNote->SetActive(false);
    if (screenFader) screenFader->FadeOut(startFaderDuration, startFaderColor);
    if (Globals::isSpeedRunMode()) {
        // a speed run passes every cinematic by
        EndEnd(true);
        return;
    }
    if (songTitle) {
        songTitlePosition = songTitle->transform().position();
        // Parks the title away from its place while the short fade to alpha 0 runs. The position
        // has to be read before this, since TitleCo restores it.
        songTitle->transform().SetPosition({-100, -100, 0});
        NamedTween::FadeTo(songTitle.get(), {{"alpha", 0.f}, {"time", 0.1f}});
        StartCoroutine("Title", TitleCo());
    }
    StartCoroutine("Ready", ReadyCo());
}

Routine SceneCinematic::TitleCo() {
    // The extra 0.2 s outlasts the 0.1 s fade begun in Start, and the later wait takes it off
    // again: delay 1 and duration 4 give waits of 1.2 and 3.8, so the fade-out starts at 5 s,
    // delay plus duration.
    co_await WaitForSeconds{songTitleDelay + 0.2f};
    songTitle->transform().SetPosition(songTitlePosition);
    NamedTween::FadeTo(songTitle.get(), {{"alpha", 1.f}, {"time", 0.5f}});
    co_await WaitForSeconds{songTitleDuration - 0.2f};
    NamedTween::FadeTo(songTitle.get(), {{"alpha", 0.f}, {"time", 1.f}});
}

Routine SceneCinematic::ReadyCo() {
    co_await WaitForSeconds{5};
    if (controlNote) controlNote->SetActive(true);
    isReady = true;
}

void SceneCinematic::Update() {
    if (isEnded) return;
    const bool space = Input::GetKeyDown(KeyCode::Space);
    if (isReady) {
        // Tested before the timer, so a press still counts in the frame that closes the window.
        if (space) {
            TraceSkipped();
            End();
            isReady = false;
        }
        if (readyTimer > 0)
            readyTimer -= Time::deltaTime();
        else
            isReady = false;
    } else if (space) {
        // A first press only opens the window. Without a second one in about 3 s isReady drops,
        // and the next press counts as a first again.
        readyTimer = kSkipWindow;
        isReady = true;
    }
}

void SceneCinematic::TraceSkipped() {
    if (isEnded) return;
    auto* cinematic = FindObjectOfType<Cinematic>();
    Trace::Event("cinematic").Str("id", cinematic ? cinematic->cinematicId : SceneManager::ActiveSceneName()).Str("state", "skipped");
}

void SceneCinematic::CinematicOnComplete() {
    if (!isEnded) End();
}

void SceneCinematic::OnClickSkip() {
    // Has to come before End, which sets isEnded and would silence the trace.
    TraceSkipped();
    End();
    isReady = false;
}

void SceneCinematic::End() {
    if (isEnded) return;
    isEnded = true;
    StartCoroutine("End", EndCo());
}

Routine SceneCinematic::EndCo() {
    const bool stopMusic = isStopMusicOnDestroy && bgMusic && bgMusic->music;
    if (screenFader) {
        screenFader->FadeIn(endFaderDuration, endFaderColor);
        if (stopMusic) bgMusic->StopMusic(2);
        co_await WaitForSeconds{endFaderDuration};
    } else if (stopMusic) {
        bgMusic->StopMusic(0);
    }
    EndEnd(false);
}

void SceneCinematic::EndEnd(bool) {
    // Skipped and fully watched cinematics both get here, so either way a memo that is still
    // locked is unlocked.
    if (!memoId.empty())
        if (QAVDataManager* data = QAVDataManager::Instance())
            if (auto memo = data->GetMemo(memoId); memo && !memo->isUnlocked) data->UnlockMemo(memoId);
    Globals::nextSceneName = nextSceneName;
    std::string loading = "SceneLoading";
    // withBlankLoading wins over withLoading. Only withLoading alone gives SceneLoading, and
    // lastFaderColor then keeps the value it already had.
    if (!withLoading || withBlankLoading) {
        Globals::lastFaderColor = endFaderColor;
        loading = "SceneLoadingBlank";
    }
    SceneRequest{nextSceneName, loading, Globals::lastFaderColor}.Send();
}
