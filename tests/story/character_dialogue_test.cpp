// The monologue balloon: a mark plays instead of the balloon, a line shows for its seconds,
// a new monologue or the boy's death ends the one running, the body fits its text; and the
// reaper's show and vanish.
#include <algorithm>

#include "hazards/AnimationOnce.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/TextMesh.hpp"
#include "story/CharacterDialogue.hpp"
#include "story/CharacterDialogueBalloon.hpp"
#include "story/CharacterGrim.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// Steps the monologue balloon and the reaper through simulated frames of 1/60 s and checks their
// state between the steps. Each fixture builds its object tree by hand, wires the component's
// references and runs one frame before the test body starts. A test then acts on the component and
// runs a counted number of frames, so the counts place a check just before or just after a timed
// change. Results are read from active flags, transforms, texts, the sounds played and the trace
// lines.
class CharacterDialogueTest : public EngineTest {
protected:
    static constexpr double kDt = 1.0 / 60.0;
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* root = GameObject::Create("Balloon");
        // The root stays inactive until the text and the balloon are assigned, so the dialogue is
        // first activated with both in place.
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
        // The other three mark fields are left unset here, so a test that plays one of those marks
        // must fill its field first.
        dialogue->expressionSwt = sweat;
        Frames(1, kDt);
    }
    // activeSelf leaves the parents out, so this reads the balloon's own flag whatever the state
    // of the root above it.
    bool Shown() const { return balloon->gameObject()->activeSelf(); }
    CharacterDialogue* dialogue = nullptr;
    CharacterDialogueBalloon* balloon = nullptr;
    AnimationOnce* sweat = nullptr;
};

TEST_F(CharacterDialogueTest, AMarkPlaysInsteadOfTheBalloon) {
    EXPECT_EQ(CharacterDialogue::Instance(), dialogue);
    dialogue->Play(CharacterDialogue::MARK_SWT, 1.2f);
    // Six frames are 0.1 s, well inside the 1.2 s asked for.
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
    // Eighteen frames in all are 0.3 s, past the 0.25 s that the delay and the pop take together;
    // the check before stood at 0.2 s.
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
    // No frame runs between this call and the check, so Play itself has to hide the balloon and
    // cannot leave it to the next step.
    dialogue->Play("b", 1.f);
    EXPECT_FALSE(Shown());
}

TEST_F(CharacterDialogueTest, EachMarkKeyPlaysItsOwnMark) {
    AnimationOnce* marks[4];
    const char* names[4] = {"Confused", "Swt", "Exclamation", "Speechless"};
    for (int i = 0; i < 4; ++i) marks[i] = GameObject::Create(names[i])->AddComponent<AnimationOnce>();
    dialogue->expressionConfused = marks[0];
    dialogue->expressionSwt = marks[1];
    dialogue->expressionExclamation = marks[2];
    dialogue->expressionSpeechless = marks[3];
    Frames(1, kDt);
    const char* keys[4] = {CharacterDialogue::MARK_CONFUSED, CharacterDialogue::MARK_SWT,
                           CharacterDialogue::MARK_EXCLAMATION, CharacterDialogue::MARK_SPEECHLESS};
    // Nothing is reset between rounds. Four rounds of 4 frames take about 0.27 s, so the earlier
    // marks are still within their 1 s and it is the next Play that has to end them.
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(keys[k]);
        dialogue->Play(keys[k], 1.f);
        Frames(4, kDt);
        for (int m = 0; m < 4; ++m) EXPECT_EQ(marks[m]->isPlaying, m == k) << names[m];
        EXPECT_FALSE(Shown());
    }
}

TEST_F(CharacterDialogueTest, TheMarkFieldsComeFromTheTemplatesByName) {
    // The template's marks are spawned in another order than they are listed; each field
    // still gets the mark its key names.
    GameObject* go = ObjectPool::Spawn(Template::Load("templates/CharacterDialogue.json"), Vector3{});
    ASSERT_NE(go, nullptr);
    auto* d = go->GetComponent<CharacterDialogue>();
    EXPECT_EQ(CharacterDialogue::Instance(), d) << "the newest balloon";
    struct Case {
        // A pointer to member lets one loop read a different field of the same dialogue for each
        // row.
        Ref<AnimationOnce> CharacterDialogue::*field;
        const char* sprite;
    } cases[] = {{&CharacterDialogue::expressionConfused, "mark_confused"},
                 {&CharacterDialogue::expressionSwt, "mark_swt"},
                 {&CharacterDialogue::expressionExclamation, "mark_exclamation"},
                 {&CharacterDialogue::expressionSpeechless, "mark_speechless"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        AnimationOnce* mark = (d->*c.field).get();
        ASSERT_NE(mark, nullptr);
        auto* sprite = mark->GetComponent<SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->sprite.name(), c.sprite);
    }
}

TEST_F(CharacterDialogueTest, TheBodyIsOneUnitWiderAndATenthTallerThanItsText) {
    std::vector<GameObject*> parts;
    // Parts 1 to 9 form a grid of three by three, read row by row: 1 is top left, 3 top right, 5
    // the centre and 9 bottom right. Index 0 only fills the slot, so that the numbers start at 1.
    for (int i = 0; i < 10; ++i) {
        parts.push_back(GameObject::Create("Part" + std::to_string(i)));
        parts.back()->transform().SetParent(&balloon->transform(), false);
        balloon->balloonParts.push_back(parts.back());
    }
    GameObject* box = GameObject::Create("Box");
    box->transform().SetParent(&balloon->transform(), false);
    balloon->balloonBox = box;
    balloon->transform().localScale = Vector3(1, 1, 1);
    balloon->SetText("I should not have come down here", 15);
    EXPECT_EQ(balloon->text->text, "I should not have\ncome down here");
    Bounds b = balloon->text->bounds();
    // Extents are half sizes, hence the doubling. With extents of 2 by 0.5 the body would be 5
    // wide and 1.1 tall. Its origin is the top left corner, so x grows to the right and y runs
    // down to -h.
    const float w = 2 * b.extents.x + 1, h = 2 * b.extents.y + 0.1f, o = balloon->offset;
    ASSERT_GT(b.extents.x, 0.f);
    auto at = [&](int i) -> Vector3 { return parts[i]->transform().localPosition; };
    auto scale = [&](int i) -> Vector3 { return parts[i]->transform().localScale; };
    EXPECT_NEAR(at(3).x, w - o, 1e-4);  // top right
    EXPECT_NEAR(at(9).x, w - o, 1e-4);
    EXPECT_NEAR(at(9).y, o - h, 1e-4);  // bottom right
    EXPECT_NEAR(at(1).x, o, 1e-4);
    EXPECT_NEAR(at(1).y, -o, 1e-4);
    EXPECT_NEAR(scale(5).x, w / 2, 1e-4);  // centre
    EXPECT_NEAR(scale(5).y, h, 1e-4);
    EXPECT_NEAR(scale(2).x, w / 2, 1e-4);  // top edge
    EXPECT_NEAR(scale(4).y, h, 1e-4);      // left edge
    EXPECT_NEAR(box->transform().localPosition.y, h + 0.41f, 1e-4);
    EXPECT_NEAR(balloon->text->transform().localPosition.x, w / 2, 1e-4);
    EXPECT_NEAR(balloon->text->transform().localPosition.y, -0.5f * h + 0.01f, 1e-4);
    // A longer text makes a wider body.
    balloon->SetText("Hm", 15);
    // The lambda reads the part's position afresh, while w and o still hold the values of the
    // first text.
    EXPECT_LT(at(3).x, w - o);
}

TEST_F(CharacterDialogueTest, TheInstanceIsEmptyOnceItsBalloonIsGone) {
    ASSERT_EQ(CharacterDialogue::Instance(), dialogue);
    Destroy(dialogue->gameObject());
    // The instance has to be empty once this frame has run; the test does not ask for it straight
    // after Destroy.
    Frames(1, kDt);
    EXPECT_EQ(CharacterDialogue::Instance(), nullptr);
}

// Builds a reaper whose sprite and puff share a parent, the body, under a root that starts hidden.
// Show and Hide act on the root, and the frames run in between carry the timed vanishing.
class CharacterGrimTest : public EngineTest {
protected:
    static constexpr double kDt = 1.0 / 60.0;
    void SetUp() override {
        EngineTest::SetUp();
        root = GameObject::Create("Reaper");
        GameObject* body = GameObject::Create("Body");
        body->transform().SetParent(&root->transform(), false);
        // The body's offset differs from zero so that the puff's place can be told apart: 0.5 here
        // plus the sprite's 1 gives the 1.5 expected later.
        body->transform().localPosition = Vector3(0, 0.5f, 0);
        sprite = GameObject::Create("Grim");
        sprite->transform().SetParent(&body->transform(), false);
        sprite->transform().localPosition = Vector3(0.2f, 1, 0);
        puff = GameObject::Create("Puff");
        puff->transform().SetParent(&body->transform(), false);
        grim = root->AddComponent<CharacterGrim>();
        grim->grim = sprite;
        grim->explosion = puff;
        root->SetActive(false);
        Frames(1, kDt);
    }
    int Grims() const {
        auto s = SoundsPlayed();
        // The list covers the whole test, so the count grows with each show and is not a count
        // since the last check.
        return int(std::count(s.begin(), s.end(), "sfx_grim"));
    }
    GameObject *root = nullptr, *sprite = nullptr, *puff = nullptr;
    CharacterGrim* grim = nullptr;
};

TEST_F(CharacterGrimTest, ShowThenVanishInAPuffOverHalfASecond) {
    grim->Show(3, 2, false);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(root->transform().position(), Vector3(3, 2, 0));
    EXPECT_TRUE(sprite->activeSelf());
    EXPECT_FALSE(puff->activeSelf());
    EXPECT_EQ(Grims(), 1) << "whatever withSound says";
    // The reaper is still showing, so a second Show has to move it and sound again without a Hide
    // in between.
    grim->Show(5, 2, true);
    EXPECT_EQ(root->transform().position(), Vector3(5, 2, 0));
    EXPECT_EQ(Grims(), 2);

    grim->Hide(false);
    EXPECT_TRUE(puff->activeSelf());
    // the sprite's place: its own plus its parent's local position
    EXPECT_EQ(puff->transform().localPosition, Vector3(0.2f, 1.5f, 0));
    Frames(9, kDt);  // 0.15 s
    EXPECT_TRUE(sprite->activeSelf());
    // Thirteen frames in all: the sprite has to go between 0.15 s and 0.22 s, while the root stays
    // active to let the puff play on.
    Frames(4, kDt);  // 0.22 s
    EXPECT_FALSE(sprite->activeSelf());
    EXPECT_TRUE(root->activeSelf());
    Frames(15, kDt);  // 0.47 s
    EXPECT_TRUE(root->activeSelf());
    Frames(4, kDt);  // 0.53 s
    EXPECT_FALSE(root->activeSelf());
    int hidden = 0;
    // Each find yields true or false and adds 1 or 0, so a vanishing that reported its end twice
    // would fail the check.
    for (auto& t : traces) hidden += t.find("\"event\":\"reaper\",\"state\":\"hidden\"") != std::string::npos;
    EXPECT_EQ(hidden, 1);
}

TEST_F(CharacterGrimTest, AnInstantHideEndsAVanishingAndAHideOfAHiddenReaperIsInstant) {
    grim->Show(0, 0, true);
    grim->Hide(false);
    // At 0.1 s the vanishing is under way but has not yet hidden the sprite, so the instant hide
    // really interrupts it.
    Frames(6, kDt);
    grim->Hide(true);
    EXPECT_FALSE(root->activeSelf());
    root->SetActive(true);  // were the routine still running, it would hide the sprite
    // Forty frames are about 0.67 s, longer than the whole vanishing, so a routine left over would
    // have hidden both the sprite and the root by now.
    Frames(40, kDt);
    EXPECT_TRUE(sprite->activeSelf());
    EXPECT_TRUE(root->activeSelf());

    root->SetActive(false);
    grim->Hide(false);  // no routine can run on a hidden reaper: it stays hidden
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FALSE(Logged("", LogLevel::Error));
}

}  // namespace
