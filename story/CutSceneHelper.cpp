#include "story/CutSceneHelper.hpp"

#include <algorithm>
#include <cctype>

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "story/CutScene.hpp"

REGISTER_COMPONENT(CutSceneHelper);

namespace {
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}
}  // namespace

void CutsceneDialogueCharsDataCharExpression::Fields(Archive& a) {
    a("expressionId", expressionId)("template", template_);
}

void CutsceneDialogueCharsDataChar::Fields(Archive& a) { a("charId", charId)("expressions", expressions); }

Template CutsceneDialogueCharsData::GetExpression(const std::string& charId, const std::string& expressionId) const {
    const std::string wantChar = Upper(charId), wantExpression = Upper(expressionId);
    for (const auto& c : chars) {
        if (Upper(c.charId) != wantChar) continue;
        for (const auto& e : c.expressions)
            if (Upper(e.expressionId) == wantExpression) return e.template_;
    }
    return {};
}

void CutsceneDialogueCharsData::Fields(Archive& a) { a("chars", chars); }

void CutSceneLine::Fields(Archive& a) { a("charInitial", charInitial)("expression", expression)("script", script); }

void CutSceneHelper::Reset() {
    if (!cutScene) cutScene = GetComponent<CutScene>();
}

void CutSceneHelper::Fields(Archive& a) {
    a("cutScene", cutScene)("charsData", charsData)("char1_initial", char1_initial)("char1_id", char1_id)(
        "char1_direction", char1_direction)("char2_initial", char2_initial)("char2_id", char2_id)(
        "char2_direction", char2_direction)("script", script);
}
