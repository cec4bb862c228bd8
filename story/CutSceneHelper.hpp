#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Template.hpp"
#include "story/Dialogue.hpp"

class CutScene;

// Authoring records of the cut-scene editing tools: they hold what the authors typed and do
// nothing while the game runs.

struct CutsceneDialogueCharsDataCharExpression {
    std::string expressionId;
    Template template_;
    void Fields(Archive& a);
};

struct CutsceneDialogueCharsDataChar {
    std::string charId;
    std::vector<CutsceneDialogueCharsDataCharExpression> expressions;
    void Fields(Archive& a);
};

// The speakers of the cut-scenes and a picture per expression.
struct CutsceneDialogueCharsData {
    std::vector<CutsceneDialogueCharsDataChar> chars;
    // The picture of a speaker's expression, ids compared in upper case; empty when none.
    Template GetExpression(const std::string& charId, const std::string& expressionId) const;
    void Fields(Archive& a);
};

struct CutSceneLine {
    std::string charInitial;
    std::string expression = "default";
    std::string script;
    void Fields(Archive& a);
};

class CutSceneHelper : public Component {
    VOVIV_COMPONENT(CutSceneHelper, Component)
public:
    Ref<CutScene> cutScene;
    CutsceneDialogueCharsData charsData;
    std::string char1_initial;
    std::string char1_id;
    Dialogue::Direction char1_direction = Dialogue::Direction::Left;
    std::string char2_initial;
    std::string char2_id;
    Dialogue::Direction char2_direction = Dialogue::Direction::Left;
    std::string script;

    // The editor's reset: takes the cut-scene on its own object when it has none.
    void Reset();
    void ProceedScript() {}

    void Fields(Archive& a) override;
};
