/*
 * Uncovers the screen, saves through the data manager if there is one, then loads the scene named
 * in Globals::nextSceneName, all in one coroutine launched by Start.
 */
#include "screens/SceneLoading.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "screens/ScreenFader.hpp"
#include "state/Globals.hpp"
#include "state/QAVDataManager.hpp"

REGISTER_COMPONENT(SceneLoading);

Routine LoadInBackground(std::string name);  // SceneLoadingBlank.cpp

void SceneLoading::Fields(Archive& a) { a("screenFader", screenFader); }

// The waits in LoadScene need a running clock, so a zero scale left by the previous scene must not
// survive.
void SceneLoading::Awake() { Time::SetTimeScale(1); }

void SceneLoading::Start() { StartCoroutine("LoadScene", LoadScene()); }

Routine SceneLoading::LoadScene() {
    if (screenFader) screenFader->FadeOut(0.3f, Globals::lastFaderColor);
    co_await WaitForSeconds{0.3f};
    if (QAVDataManager* data = QAVDataManager::Instance()) data->SaveData();
    co_await WaitForSeconds{0.5f};
    co_await WaitForSeconds{0.4f};
    co_await LoadInBackground(Globals::nextSceneName);
}
