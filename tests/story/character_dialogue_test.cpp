// The monologue balloon: a mark plays instead of the balloon, a line shows for its seconds,
// a new monologue or the boy's death ends the one running.
#include "hazards/AnimationOnce.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/ui/TextMesh.hpp"
#include "story/CharacterDialogue.hpp"
#include "story/CharacterDialogueBalloon.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

class CharacterDialogueTest : public EngineTest {
protected:
    static constexpr double kDt = 1.0 / 60.0;
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* root = GameObject::Create("Balloon");
        root->SetActive(false);
        GameObject* b = GameObject::Create("Body");
        b->transform().SetParent(&root->transform(), false);
        GameObject* text = GameObject::Create("Text");
        text->transform().SetParent(&b->transform(), false);
        balloon = b->AddComponent<CharacterDialogueBalloon>();
        balloon->text = text->AddComponent<TextMesh>();
        dialogue = root->AddComponent<CharacterDialogue>();
        dialogue->balloon = balloon;
        root->SetActive(true);
        sweat = GameObject::Create("Sweat")->AddComponent<AnimationOnce>();
        dialogue->expressionSwt = sweat;
        Frames(1, kDt);
    }
    bool Shown() const { return balloon->gameObject()->activeSelf(); }
    CharacterDialogue* dialogue = nullptr;
    CharacterDialogueBalloon* balloon = nullptr;
    AnimationOnce* sweat = nullptr;
};

TEST_F(CharacterDialogueTest, AMarkPlaysInsteadOfTheBalloon) {
    EXPECT_EQ(CharacterDialogue::Instance(), dialogue);
    dialogue->Play(CharacterDialogue::MARK_SWT, 1.2f);
    Frames(6, kDt);
    EXPECT_TRUE(sweat->isPlaying);
    EXPECT_FALSE(Shown());
    // The death ends it before its animation does.
    dialogue->ResetPlay();
    EXPECT_FALSE(sweat->isPlaying);
}

TEST_F(CharacterDialogueTest, ALineShowsAfterItsPopAndHidesAfterItsSeconds) {
    dialogue->Play("level0_line", 1.f);
    Frames(12, kDt);  // 0.05 s, then the 0.2 s pop
    EXPECT_FALSE(Shown());
    Frames(6, kDt);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(balloon->text->text, Localization::Translate("Monologue/level0_line"));
    Frames(50, kDt);  // 1.13 s after the call
    EXPECT_TRUE(Shown());
    Frames(10, kDt);  // past 0.05 + 0.2 + 1 s
    EXPECT_FALSE(Shown());
    // A new monologue during a line hides the balloon at once.
    dialogue->Play("a", 1.f);
    Frames(20, kDt);
    ASSERT_TRUE(Shown());
    dialogue->Play("b", 1.f);
    EXPECT_FALSE(Shown());
}

}  // namespace
