/*
 * Runs a timed white fade and then requests the main menu through the blank loading scene.
 * StartGame, callable directly or as a message, starts the sequence.
 */
#include "screens/SceneRecommendation.hpp"

#include "gameplay/SceneRequest.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "screens/SceneFlow.hpp"
#include "screens/ScreenFader.hpp"
#include "state/Globals.hpp"

REGISTER_COMPONENT(SceneRecommendation);

namespace {
SceneRecommendation* gInstance = nullptr;
}

SceneRecommendation* SceneRecommendation::_instace() { return gInstance; }

void SceneRecommendation::Fields(Archive& a) { a("waitTime", waitTime)("screenFader", screenFader); }

void SceneRecommendation::DeclareMessages(MessageBinder<SceneRecommendation>& m) {
    m("StartGame", &SceneRecommendation::StartGame);
}

void SceneRecommendation::Awake() { gInstance = this; }

void SceneRecommendation::OnDestroy() {
    // Only the registered instance clears the pointer, so destroying an older one does not
    // unregister a newer.
    if (gInstance == this) gInstance = nullptr;
}

void SceneRecommendation::StartGame() { StartCoroutine("PlayCo", PlayCo()); }

Routine SceneRecommendation::PlayCo() {
    if (screenFader) screenFader->FadeOut(1, Color::white());
    // With the default waitTime of 3, the closing fade starts at 2.4 s, and the request goes out
    // at 3.4 s.
    co_await WaitForSeconds{waitTime - 0.6f};
    if (screenFader) screenFader->FadeIn(0.6f, Color::white());
    co_await WaitForSeconds{1};
    // The colour is left as it is: at this point of the boot it still holds its first white.
    SceneRequest{"SceneMainMenu", "SceneLoadingBlank", Globals::lastFaderColor}.Send();
}
