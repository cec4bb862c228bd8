#include "screens/SceneLoadingBlank.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "screens/SceneFlow.hpp"
#include "screens/ScreenFader.hpp"
#include "state/Globals.hpp"

REGISTER_COMPONENT(SceneLoadingBlank);

void SceneLoadingBlank::Fields(Archive& a) { a("screenFader", screenFader)("background", background); }

void SceneLoadingBlank::Awake() {
    Time::SetTimeScale(1);
    if (background) background->color = Globals::lastFaderColor;
}

void SceneLoadingBlank::Start() { StartCoroutine("LoadScene", LoadScene()); }

Routine SceneLoadingBlank::LoadScene() {
    if (screenFader) screenFader->FadeOut(0.2f, Globals::lastFaderColor);
    co_await WaitForSeconds{0.2f};
    co_await LoadInBackground(Globals::nextSceneName);
}
