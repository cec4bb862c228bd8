/*
 * Fills a map node's panel from a stage record and shifts the panel to suit the current language.
 * SetData writes the texts once per call from the data manager's counts and play time, while
 * Update reads the language anew each frame, so a language switch needs no further SetData. Update
 * builds on the position that Awake records.
 */
#include "screens/SceneMapStageGUI.hpp"

#include <cmath>

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/ui/LocalizedText.hpp"
#include "platform/ui/TextMesh.hpp"
#include "state/DateTimeUtils.hpp"
#include "state/MathUtil.hpp"
#include "state/QAVDataManager.hpp"
#include "state/StageData.hpp"

REGISTER_COMPONENT(SceneMapStageGUI);

// Rounds down, so 2 of 3 gives 66% and 199 of 200 gives 99%. The cast to double matters: integer
// division would give 0 for anything short of the total. A zero total returns early, before the
// division.
std::string SceneMapStageGUI::ObstaclesText(size_t unlocked, size_t total) {
    if (total == 0) return "-";
    return std::to_string(static_cast<long long>(std::floor(static_cast<double>(unlocked) / total * 100))) + "%";
}

std::string SceneMapStageGUI::TimeText(float seconds) {
    if (seconds < MathUtil::kFloatEpsilon) return "--:--:--";
    return DateTimeUtils::TimeSpanToString(seconds, false, true);
}

void SceneMapStageGUI::SetData(const StageData* stage) {
    if (!stage) return;
    if (textTitle) {
        textTitle->SetTerm("StageLevels/" + stage->id + "_name");
        if (textLocation) textLocation->SetTerm("StageLevels/" + stage->id + "_location");
    }
    // Title and location need only the stage id, so they are set even when there is no data
    // manager.
    QAVDataManager* dm = QAVDataManager::Instance();
    if (!dm) return;
    if (textMementos)
        textMementos->SetText(std::to_string(dm->GetUnlockedMementosAtStage(stage).size()) + "/" +
                              std::to_string(dm->GetMementosAtStage(stage).size()));
    if (textObstacles)
        textObstacles->SetText(
            ObstaclesText(dm->GetUnlockedObstaclesAtStage(stage).size(), dm->GetObstaclesAtStage(stage).size()));
    if (textTime) textTime->SetText(TimeText(dm->GetTotalPlayTimeAtStage(stage)));
}

void SceneMapStageGUI::Awake() {
    Vector3 p = transform().localPosition;
    initialPosition = position = Vector2(p.x, p.y);
}

void SceneMapStageGUI::Update() {
    if (!textTitle) return;
    std::string lang = Localization::CurrentLanguage();
    for (char& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool english = lang.find("english") != std::string::npos;
    textTitle->gameObject()->SetActive(!english);
    // Computed from initialPosition, not from the current position, or the 0.6 would add up frame
    // after frame.
    position = english ? Vector2(initialPosition.x, initialPosition.y + 0.6f) : initialPosition;
    transform().localPosition = Vector3(position.x, position.y, 0);
}

void SceneMapStageGUI::Fields(Archive& a) {
    a("textTitle", textTitle)("textLocation", textLocation)("textObstacles", textObstacles)(
        "textMementos", textMementos)("textTime", textTime);
}
