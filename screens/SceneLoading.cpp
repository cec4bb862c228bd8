#include "screens/SceneLoading.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/tween/NamedTween.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/SceneFlow.hpp"
#include "screens/ScreenFader.hpp"
#include "state/Globals.hpp"
#include "state/QAVDataManager.hpp"

REGISTER_COMPONENT(SceneLoading);

void SceneLoading::Fields(Archive& a) {
    a("screenFader", screenFader)("textLoading", textLoading)("textProTips", textProTips)(
        "textLoadingCounter", textLoadingCounter)("imageLoadings", imageLoadings)("proTips", proTips)(
        "iconLoading", iconLoading)("iconSaving", iconSaving);
}

void SceneLoading::ShowStagePicture(const std::vector<Ref<GameObject>>& pictures, int stageIndex) {
    int count = int(pictures.size());
    for (int i = 0; i < count; ++i) {
        if (!pictures[i]) continue;
        bool on = i == stageIndex || (i == 0 && stageIndex >= count);
        pictures[i]->SetActive(on);
    }
}

std::string SceneLoading::DrawTip(const std::vector<std::string>& tips) {
    if (tips.empty()) return {};
    return tips[Random::Range(0, int(tips.size()))];
}

void SceneLoading::Awake() {
    Time::SetTimeScale(1);
    if (iconLoading) iconLoading->SetActive(false);
    if (iconSaving) iconSaving->SetActive(false);
}

void SceneLoading::Start() {
    ShowStagePicture(imageLoadings, Globals::currentStageIndex);
    if (textProTips) {
        // An empty list shows only the heading.
        std::string tip = DrawTip(proTips);
        std::string text = Localization::Translate("UI/protip");
        if (!tip.empty()) text += " " + Localization::Translate("UI/" + tip);
        textProTips->SetText(text);
    }
    StartCoroutine("LoadScene", LoadScene());
}

Routine SceneLoading::LoadScene() {
    if (screenFader) screenFader->FadeOut(0.3f, Globals::lastFaderColor);
    co_await WaitForSeconds{0.3f};
    if (iconSaving) iconSaving->SetActive(true);
    if (QAVDataManager* data = QAVDataManager::Instance()) data->SaveData();
    co_await WaitForSeconds{0.5f};
    if (iconSaving) NamedTween::FadeTo(iconSaving.get(), {{"alpha", 0.f}, {"time", 0.3f}, {"ignoretimescale", true}});
    co_await WaitForSeconds{0.4f};
    if (iconLoading) iconLoading->SetActive(true);
    co_await LoadInBackground(Globals::nextSceneName);
}
