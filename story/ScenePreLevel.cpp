/*
 * Shows the title card of the current stage and then sends the player on. Awake fixes the stage
 * index and hides all the screens, Start picks one and sets up the clock, music and title fade,
 * and ReadyCo opens the input after a wait. Space and OnClickSkip both lead to StartEnding, whose
 * End routine fades out and works out the next scene. ScenePrelevelScreen holds one card's content
 * and keeps its sub-title in step with the language.
 */
#include "story/ScenePreLevel.hpp"

#include <algorithm>
#include <cctype>

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/SceneRequest.hpp"
#include "hazards/AnalogClock.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/input/Input.hpp"
#include "platform/tween/NamedTween.hpp"
#include "screens/ScreenFader.hpp"
#include "state/Globals.hpp"
#include "state/LevelData.hpp"
#include "state/QAVDataManager.hpp"
#include "state/StageData.hpp"
#include "story/ScenePrelevelScreen.hpp"

REGISTER_COMPONENT(ScenePreLevel);
REGISTER_COMPONENT(ScenePrelevelScreen);

void ScenePrelevelScreen::Fields(Archive& a) {
    a("textTitle", textTitle)("textTitleSub", textTitleSub)("song", song)("screenFaderStartColor", screenFaderStartColor)(
        "screenFaderEndColor", screenFaderEndColor);
}

void ScenePrelevelScreen::Update() {
    std::string lang = Localization::CurrentLanguage();
    // Lower-cased so that the search below ignores case. The cast to unsigned char is needed
    // because std::tolower is undefined for negative values other than EOF.
    for (char& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Evaluated each frame, so a change of language shows while the card is up.
    if (textTitleSub) textTitleSub->SetActive(lang.find("english") == std::string::npos);
}

void ScenePreLevel::Fields(Archive& a) {
    a("debugStageIndex", debugStageIndex)("hand", hand)("clock", clock)("controlNote", controlNote)(
        "screenFader", screenFader)("screens", screens);
}

void ScenePreLevel::Awake() {
    // A negative index, such as -1, becomes 0, so later code needs to check only the upper bound.
    stageIndex = std::max(Globals::currentStageIndex, 0);
    for (auto& s : screens)
        if (s) s->gameObject()->SetActive(false);
}

void ScenePreLevel::Start() {
    Time::SetTimeScale(1);
    QAVDataManager* data = QAVDataManager::Instance();
    const int stageCount = data ? static_cast<int>(data->stages.size()) : 0;
    // stageCount is 0 without a data manager, so the index test fails before data is dereferenced.
    if (clock && stageIndex < stageCount && data->stages[stageIndex]) {
        clock->hour = data->stages[stageIndex]->timeHours;
        clock->minute = data->stages[stageIndex]->timeMinutes;
        clock->UpdateView();
    }
    int shown = stageIndex;
    if (shown >= static_cast<int>(screens.size())) {
        // a stage without a title screen: show the first one rather than nothing
        Debug::LogError("ScenePreLevel: no title screen for stage index " + std::to_string(stageIndex) +
                        "; the first one is shown");
        // Only the screen falls back. With 6 screens and stage index 7 the first is shown, but
        // stageIndex stays 7 for the clock, the timings and the next level.
        shown = 0;
    }
    if (!screens.empty()) screen = screens[shown];
    if (screen) screen->gameObject()->SetActive(true);
    if (screen && screen->song)
        if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(screen->song, AudioClip(), 2, 2, 2);
    if (hand) hand->SetActive(stageIndex != 3 && stageIndex != 4 && stageIndex != 5);
    if (controlNote) controlNote->SetActive(false);
    // Started after the screen is chosen, because the routine takes its opening colour from it.
    StartCoroutine("Ready", ReadyCo());
    if (screen && screen->textTitle) {
        TweenArgs args{{"time", 2.5f}, {"alpha", 0.f}};
        // At index 5 the title starts to appear at 8.5 s and is complete at 11 s, while Space is
        // accepted from 10 s. Other stages finish the title at 2.5 s and accept Space from 3 s.
        if (stageIndex == 5) args.Set("delay", 8.5f);
        NamedTween::FadeFrom(screen->textTitle.get(), args);
    }
}

Routine ScenePreLevel::ReadyCo() {
    if (screenFader) screenFader->FadeOut(1, screen ? screen->screenFaderStartColor : Color::black());
    co_await WaitForSeconds{stageIndex == 5 ? 10.f : 3.f};
    if (controlNote) controlNote->SetActive(true);
    isReady = true;
}

void ScenePreLevel::Update() {
    if (isReady && Input::GetKeyDown(KeyCode::Space)) {
        isReady = false;
        StartEnding();
    }
}

void ScenePreLevel::OnClickSkip() {
    // Unlike Space, this does not wait for isReady, so it can end the card during the opening
    // wait.
    isReady = false;
    StartEnding();
}

void ScenePreLevel::StartEnding() {
    // the card ends once; later presses change nothing
    if (isEnding_) return;
    isEnding_ = true;
    StartCoroutine("End", End());
    if (SoundManager* sfx = SoundManager::Instance()) sfx->Play("sfx_ui_in");
}

Routine ScenePreLevel::End() {
    if (BGMusicManager* music = BGMusicManager::Instance()) music->StopMusic(0.8f);
    Globals::lastFaderColor = screen ? screen->screenFaderEndColor : Color::black();
    if (screenFader) screenFader->FadeIn(1, Globals::lastFaderColor);
    // Slightly longer than the 1 s fade, so the screen is fully covered before the scene changes;
    // the 0.8 music stop fits inside it too.
    co_await WaitForSeconds{1.01f};
    std::string loading = "SceneLoading";
    if (stageIndex == 5) {
        Globals::nextSceneName = "SceneCinematicInTheEnd";
        loading = "SceneLoadingBlank";
    } else {
        // Cleared first, so that a stage without a usable first level sends an empty name and not
        // one left by an earlier scene.
        Globals::nextSceneName.clear();
        if (QAVDataManager* data = QAVDataManager::Instance())
            if (stageIndex < static_cast<int>(data->stages.size()) && data->stages[stageIndex] &&
                !data->stages[stageIndex]->levels.empty() && data->stages[stageIndex]->levels[0])
                Globals::nextSceneName = data->stages[stageIndex]->levels[0]->sceneName;
        if (Globals::nextSceneName.empty())
            Debug::LogError("ScenePreLevel: stage index " + std::to_string(stageIndex) +
                            " has no first level; the loading scene goes to its default");
        // Index 3 still goes to its first level and changes only the loading scene, whereas index
        // 5 above replaces the destination as well.
        if (stageIndex == 3) loading = "SceneLoadingBlank";
    }
    SceneRequest{Globals::nextSceneName, loading, Globals::lastFaderColor}.Send();
}
