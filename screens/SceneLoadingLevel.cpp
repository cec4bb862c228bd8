/*
 * Shows progress along the level map while moving to the next scene. Awake hides both icons and
 * makes sure time runs; Start selects the map position and launches the coroutine. That coroutine
 * plays the map animation, saves, swaps the saving icon for the loading one and finally loads
 * Globals::nextSceneName.
 */
#include "screens/SceneLoadingLevel.hpp"

#include <algorithm>

#include "platform/core/Archive.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/tween/NamedTween.hpp"
#include "screens/MapLevels.hpp"
#include "screens/SceneFlow.hpp"
#include "screens/ScreenFader.hpp"
#include "state/Globals.hpp"
#include "state/QAVDataManager.hpp"

REGISTER_COMPONENT(SceneLoadingLevel);

void SceneLoadingLevel::Fields(Archive& a) {
    a("screenFader", screenFader)("imageLoadings", imageLoadings)("map", map)("iconLoading", iconLoading)(
        "iconSaving", iconSaving);
}

void SceneLoadingLevel::Awake() {
    if (iconLoading) iconLoading->SetActive(false);
    if (iconSaving) iconSaving->SetActive(false);
    // A frozen clock would hold every scaled wait below for ever.
    if (Time::timeScale() <= 0) {
        Debug::LogWarning("SceneLoadingLevel: entered at time scale 0; running at 1");
        Time::SetTimeScale(1);
    }
}

void SceneLoadingLevel::Start() {
    if (map) map->SelectMap(Globals::currentStageIndex, Globals::currentLevelIndex + 1);
    StartCoroutine("LoadScene", LoadScene());
}

Routine SceneLoadingLevel::LoadScene() {
    if (screenFader) screenFader->FadeOut(0.3f, Globals::lastFaderColor);
    // The start index is clamped to 0: level index -1 gives 0 to 0, while 2 gives 2 to 3. The
    // returned value sets the wait below, which is 0 without a map.
    float walk = map ? map->AnimateLevel(std::max(Globals::currentLevelIndex, 0), Globals::currentLevelIndex + 1, 1.5f) : 0;
    co_await WaitForSeconds{walk};
    co_await WaitForSeconds{0.5f};
    if (iconSaving) iconSaving->SetActive(true);
    if (QAVDataManager* data = QAVDataManager::Instance()) data->SaveData();
    co_await WaitForSeconds{0.5f};
    // The 0.3 second fade fits inside the 0.4 second wait, so it ends before the loading icon
    // appears.
    if (iconSaving) NamedTween::FadeTo(iconSaving.get(), {{"alpha", 0.f}, {"time", 0.3f}, {"ignoretimescale", true}});
    co_await WaitForSeconds{0.4f};
    if (iconLoading) iconLoading->SetActive(true);
    co_await LoadInBackground(Globals::nextSceneName);
}
