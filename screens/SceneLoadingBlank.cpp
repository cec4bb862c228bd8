/*
 * Keeps the screen in the last fader colour while the scene named in Globals::nextSceneName loads.
 * Awake prepares the clock and background, then Start launches the coroutine that fades and loads.
 * The one-argument loader defined here also serves SceneLoading.
 */
#include "screens/SceneLoadingBlank.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Time.hpp"
#include "screens/ScreenFader.hpp"
#include "state/Globals.hpp"

REGISTER_COMPONENT(SceneLoadingBlank);

// Loads `name` in the background and lets it take over once it is nearly loaded.
Routine LoadInBackground(std::string name) {
    // Only an empty name is replaced; any other goes to LoadSceneAsync unchecked, unlike in
    // SceneFlow's overload.
    if (name.empty()) name = "SceneMainMenu";
    auto op = SceneManager::LoadSceneAsync(name);
    if (!op) co_return;
    op->allowSceneActivation = false;
    while (true) {
        if (op->isDone()) co_return;
        if (op->progress() >= 0.9f) {
            op->allowSceneActivation = true;
            co_return;
        }
        co_await NextFrame{};
    }
}

void SceneLoadingBlank::Fields(Archive& a) { a("screenFader", screenFader)("background", background); }

void SceneLoadingBlank::Awake() {
    Time::SetTimeScale(1);
    // Matches the colour passed to FadeOut, so uncovering the background shows no change of
    // colour.
    if (background) background->color = Globals::lastFaderColor;
}

void SceneLoadingBlank::Start() { StartCoroutine("LoadScene", LoadScene()); }

Routine SceneLoadingBlank::LoadScene() {
    if (screenFader) screenFader->FadeOut(0.2f, Globals::lastFaderColor);
    co_await WaitForSeconds{0.2f};
    co_await LoadInBackground(Globals::nextSceneName);
}
