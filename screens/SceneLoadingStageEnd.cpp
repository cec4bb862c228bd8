/*
 * Shows the finished stage's picture and a random tip, fades the cover off them, then saves and
 * loads the scene named in Globals::nextSceneName. That name and Globals::currentStageIndex are
 * read here, so both have to be set before this scene opens.
 */
#include "screens/SceneLoadingStageEnd.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/tween/NamedTween.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/SceneFlow.hpp"
#include "screens/SceneLoading.hpp"
#include "state/Globals.hpp"
#include "state/QAVDataManager.hpp"

REGISTER_COMPONENT(SceneLoadingStageEnd);

void SceneLoadingStageEnd::Fields(Archive& a) {
    a("textLoading", textLoading)("textProTips", textProTips)("textLoadingCounter", textLoadingCounter)(
        "blocker", blocker)("imageLoadings", imageLoadings)("proTips", proTips);
}

// The cover's fade follows the time scale, so a scale of 0 left by the previous scene would hold
// it up.
void SceneLoadingStageEnd::Awake() { Time::SetTimeScale(1); }

void SceneLoadingStageEnd::Start() {
    SceneLoading::ShowStagePicture(imageLoadings, Globals::currentStageIndex);
    if (textProTips) textProTips->SetText("pro tips: " + SceneLoading::DrawTip(proTips));
    StartCoroutine("LoadScene", LoadScene());
}

Routine SceneLoadingStageEnd::LoadScene() {
    if (blocker) NamedTween::FadeTo(blocker.get(), {{"alpha", 0.f}, {"time", 0.2f}, {"ignoretimescale", false}});
    co_await WaitForSeconds{0.2f};
    // Saving comes before the load is requested, so the progress is handed over while this scene
    // is still running.
    if (QAVDataManager* data = QAVDataManager::Instance()) data->SaveData();
    if (textLoading) textLoading->SetText("loading...");
    co_await LoadInBackground(Globals::nextSceneName, true);
}
