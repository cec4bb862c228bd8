// The in-level widgets and the credits: control hints and their row layout, the keyboard and
// gamepad switchers, the boss bar's lagging pair, and the credits scroll with its ends.
#include <string>
#include <vector>

#include "gameplay/QAVControllerManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "screens/ControlNoteAutoAlign.hpp"
#include "screens/ControllerSpriteSwitcher.hpp"
#include "screens/ControllerUISwitcher.hpp"
#include "screens/GUIControl.hpp"
#include "screens/HealthBarBoss.hpp"
#include "screens/HealthBarBossBar.hpp"
#include "screens/ScreenCredits.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// Drives on-screen widgets through simulated frames and checks the positions, scales and active
// flags they end up with. The tests share one pattern: build objects under an inactive root, fill
// in the component's fields, activate the root so that creation sees them, then change a value or
// an input and step frames where the result takes time. The boss bar and credits fixtures do that
// building in SetUp and Build, and offer small readers for the numbers under test. Key states,
// joystick names and the time scale are set through static calls, so the tests that change them
// put them back.
class WidgetTest : public EngineTest {
protected:
    // Sixty of these frames make one second, so a speed per second can be read straight off a
    // 60-frame run.
    static constexpr double kDt = 1.0 / 60.0;
    // With active false the object is switched off before the caller adds components, which holds
    // back their creation step until SetActive(true). Parenting passes false, so the child keeps
    // its local position rather than its world position.
    GameObject* Make(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject* go = GameObject::Create(name);
        if (!active) go->SetActive(false);
        if (parent) go->transform().SetParent(&parent->transform(), false);
        return go;
    }
};

// --- control hints ---

TEST_F(WidgetTest, EveryKindOfHintShowsThePanelWithItsEntriesOff) {
    GameObject* root = Make("GUIControl", nullptr, false);
    auto* hints = root->AddComponent<GUIControl>();
    hints->content = Make("Content", root);
    for (int i = 0; i < 3; ++i) hints->controls.push_back(Make("Hint" + std::to_string(i), hints->content));
    root->SetActive(true);
    EXPECT_FALSE(hints->content->activeSelf()) << "off from creation";
    Frames(1, kDt);
    for (GUIControl::Kind kind : {GUIControl::Kind::MoveDash, GUIControl::Kind::Move, GUIControl::Kind::ChooseLane}) {
        // Switch the entries on before each Show, so finding them off afterwards is Show's own
        // doing and not left over from the previous kind.
        for (auto& c : hints->controls) c->SetActive(true);
        hints->Show(kind);
        EXPECT_TRUE(hints->isShown);
        EXPECT_TRUE(hints->content->activeSelf());
        for (auto& c : hints->controls) EXPECT_FALSE(c->activeSelf()) << static_cast<int>(kind);
        hints->Hide();
        EXPECT_FALSE(hints->isShown);
        EXPECT_FALSE(hints->content->activeSelf());
    }
}

// The row anchor sits at x = 2 and the pieces are 1 and 0.5 wide. From the left, the first centre
// is 2 + 0.5 = 2.5 and the second 2 + 1 + 0.4 + 0.25 = 3.65. From the right, the second is 2 -
// 0.25 = 1.75 and the first 2 - 0.5 - 0.1 - 0.5 = 0.9. The expected gap is therefore 0.4 in one
// direction and 0.1 in the other.
TEST_F(WidgetTest, ANoteRowLinesItsPiecesUpFromEitherEnd) {
    struct Case {
        ControlNoteAutoAlign::Alignment alignment;
        float first, second;
    } cases[] = {{ControlNoteAutoAlign::Alignment::Left, 2.5f, 3.65f}, {ControlNoteAutoAlign::Alignment::Right, 0.9f, 1.75f}};
    for (const Case& c : cases) {
        GameObject* row = Make("Row", nullptr, false);
        row->transform().localPosition = Vector3(2, 1, 0);
        auto* align = row->AddComponent<ControlNoteAutoAlign>();
        align->alignment = c.alignment;
        float widths[] = {1.0f, 0.5f};
        std::vector<SpriteRenderer*> pieces;
        for (int i = 0; i < 2; ++i) {
            // The pieces have no parent, so they are linked to the row only through the objects
            // list, and their local position is also their world position.
            GameObject* piece = Make("Piece" + std::to_string(i));
            // x = -7 is far from every expected place, so a piece that was never laid out fails
            // the test. The y values 3 and 4 differ from the row's 1, which shows that only x is
            // aligned.
            piece->transform().localPosition = Vector3(-7, 3 + i, 0);
            piece->transform().localScale = Vector3(widths[i], 1, 1);
            auto* r = piece->AddComponent<SpriteRenderer>();
            r->SetSprite("white");  // one unit square
            AutoAlignObject o;
            o.renderer = r;
            // Only the first piece asks for a gap, the one between the two pieces.
            o.addGapToNext = i == 0;
            align->objects.push_back(o);
            pieces.push_back(r);
        }
        row->SetActive(true);  // laid out on creation
        EXPECT_NEAR(pieces[0]->transform().position().x, c.first, 1e-4);
        EXPECT_NEAR(pieces[1]->transform().position().x, c.second, 1e-4);
        EXPECT_FLOAT_EQ(pieces[1]->transform().position().y, 4) << "y is kept";
        // A piece that changes width is laid out again in the next frame.
        pieces[0]->transform().localScale = Vector3(2, 1, 1);
        Frames(1, kDt);
        // Check the piece that has to give way. From the left the wide piece covers 2 to 4, which
        // pushes the second to 4.65. From the right the second piece and the gap take 0.6, which
        // puts the centre of the wide one at 0.4.
        if (c.alignment == ControlNoteAutoAlign::Alignment::Left)
            EXPECT_NEAR(pieces[1]->transform().position().x, 2 + 2 + 0.4f + 0.25f, 1e-4);
        else
            EXPECT_NEAR(pieces[0]->transform().position().x, 2 - 0.6f - 1.f, 1e-4);
        // Laid out only on a change, but on every kind: the row moved, a piece pushed aside.
        const float x0 = pieces[0]->transform().position().x, x1 = pieces[1]->transform().position().x;
        Frames(2, kDt);
        EXPECT_FLOAT_EQ(pieces[0]->transform().position().x, x0);
        row->transform().localPosition = Vector3(3, 1, 0);
        Frames(1, kDt);
        EXPECT_NEAR(pieces[0]->transform().position().x, x0 + 1, 1e-4) << "the row moved";
        EXPECT_NEAR(pieces[1]->transform().position().x, x1 + 1, 1e-4);
        // The row and the widths are unchanged here, so the layout has to notice the piece's own
        // position to put it back.
        pieces[1]->transform().SetPosition({-20, 4, 0});
        Frames(1, kDt);
        EXPECT_NEAR(pieces[1]->transform().position().x, x1 + 1, 1e-4) << "a piece pushed aside goes back";
        Destroy(row);
        // The pieces are not children of the row, so destroying the row does not take them along.
        // They must go before the next case builds its own.
        for (auto* p : pieces) Destroy(p->gameObject());
        Frames(1, kDt);
    }
}

TEST_F(WidgetTest, SwitchersFollowTheInputDeviceWithinAFrame) {
    QAVControllerManager* manager = QAVControllerManager::Instance();
    GameObject* icon = Make("Icon", nullptr, false);
    auto* renderer = icon->AddComponent<SpriteRenderer>();
    auto* sprites = icon->AddComponent<ControllerSpriteSwitcher>();
    sprites->spriteKeyboard = Sprite::Find("ui_button");
    sprites->spriteGamePad = Sprite::Find("ui_focus");
    GameObject* hints = Make("Hints", nullptr, false);
    auto* trees = hints->AddComponent<ControllerUISwitcher>();
    trees->KeyboardUI = Make("Keyboard", hints);
    trees->GamePadUI = Make("GamePad", hints);
    icon->SetActive(true);
    hints->SetActive(true);
    Frames(1, kDt);
    EXPECT_EQ(renderer->sprite.name(), "ui_button");
    EXPECT_TRUE(trees->KeyboardUI->activeSelf());
    EXPECT_FALSE(trees->GamePadUI->activeSelf());

    Input::SetJoystickNames({"Pad"});
    // Allow up to two frames for the manager to notice the pad, and stop as soon as it has.
    for (int i = 0; i < 2 && manager->inputType != QAVControllerManager::InputType::Gamepad; ++i) Frames(1, kDt);
    ASSERT_EQ(manager->inputType, QAVControllerManager::InputType::Gamepad);
    // One more frame lets the switchers react even if they were updated before the manager in the
    // frame that changed the input type.
    Frames(1, kDt);
    EXPECT_EQ(renderer->sprite.name(), "ui_focus");
    EXPECT_TRUE(trees->GamePadUI->activeSelf());
    EXPECT_FALSE(trees->KeyboardUI->activeSelf());
    Input::SetJoystickNames({});
}

// --- the boss bar ---

class BossBarTest : public WidgetTest {
protected:
    HealthBarBoss* bar = nullptr;
    std::vector<HealthBarBossBar*> sets;
    void SetUp() override {
        WidgetTest::SetUp();
        GameObject* root = Make("HealthBarBoss", nullptr, false);
        bar = root->AddComponent<HealthBarBoss>();
        for (int i = 0; i < 5; ++i) {
            GameObject* go = Make("Set" + std::to_string(i), root);
            // Index 1 gets the twin type, the place that Kind::VirirovovEkanskuns selects in the
            // tests below. The pointer is kept as the base type, so the second pair is filled in
            // through the cast.
            HealthBarBossBar* set = i == 1 ? go->AddComponent<HealthBarBossBarTwin>() : go->AddComponent<HealthBarBossBar>();
            set->whiteBar = Make("White", go);
            set->redBar = Make("Red", go);
            if (auto* twin = dynamic_cast<HealthBarBossBarTwin*>(set)) {
                twin->whiteBar2 = Make("White2", go);
                twin->redBar2 = Make("Red2", go);
            }
            // Set 3 keeps a null icon, so the fixture also builds a set that has none.
            if (i != 3) {
                set->icon = Make("Icon", go);
                set->icon->transform().localPosition = Vector3(6, 0.5f, 0);
            }
            go->SetActive(false);  // so its creation sees the icon
            go->SetActive(true);
            sets.push_back(set);
            bar->bars.push_back(set);
        }
        root->SetActive(true);
    }
    // Reads through the bar's own pointer, which Show moves to the chosen set, so this follows
    // whichever set is current.
    float White() { return bar->whiteBar->transform().localScale.x; }
    float Red() { return bar->redBar->transform().localScale.x; }
    // Physics steps until the bar stops moving; the time it took.
    double Settle() {
        int steps = 0;
        // The frame that changes nothing is not counted. A bar that never rests gives up after 500
        // steps and returns 10 seconds, which fails the timing checks.
        for (float w = White(), r = Red(); steps < 500; ++steps) {
            Frames(1, 0.02);
            if (White() == w && Red() == r) break;
            w = White(), r = Red();
        }
        return steps * 0.02;
    }
};

TEST_F(BossBarTest, StartsHiddenWithTheFirstSetAndSlidesIn) {
    EXPECT_FLOAT_EQ(bar->transform().localPosition.y, -2);
    EXPECT_TRUE(sets[0]->gameObject()->activeSelf());
    for (int i = 1; i < 5; ++i) EXPECT_FALSE(sets[i]->gameObject()->activeSelf());

    bar->Show(HealthBarBoss::Kind::Vigil, true);
    EXPECT_TRUE(sets[2]->gameObject()->activeSelf());
    EXPECT_FALSE(sets[0]->gameObject()->activeSelf());
    EXPECT_EQ(bar->whiteBar.get(), sets[2]->whiteBar.get());
    float highest = -2;
    // Thirty steps of 0.02 give the slide 0.6 seconds to finish. The highest point is tracked
    // because the overshoot is gone by the time the bar rests at 0.
    for (int i = 0; i < 30; ++i) {
        Frames(1, 0.02);
        highest = std::max(highest, bar->transform().localPosition.y);
    }
    EXPECT_GT(highest, 0.f) << "the slide overshoots";
    EXPECT_NEAR(bar->transform().localPosition.y, 0, 1e-4);
    // With false there is no slide: the bar is back at -2 without a frame in between.
    bar->Hide(false);
    EXPECT_FLOAT_EQ(bar->transform().localPosition.y, -2);
}

TEST_F(BossBarTest, AHitLeavesAWhiteTrailAndARecoveryFillsRed) {
    bar->SetValue(1, false);
    bar->SetValue(0.75f, true);
    EXPECT_FLOAT_EQ(Red(), 0.75f) << "red at once";
    EXPECT_FLOAT_EQ(White(), 1);
    // The white has 0.25 to lose, and 0.25 / 0.8 = 0.3125 seconds. Whole steps of 0.02 round that
    // up, hence the tolerance.
    EXPECT_NEAR(Settle(), 0.3125, 0.03) << "the white drains at 0.8 a second";
    EXPECT_FLOAT_EQ(White(), 0.75f);

    // Without animation both bars jump to 0.25, which gives the recovery a level start.
    bar->SetValue(0.25f, false);
    bar->SetValue(0.5f, true);
    EXPECT_FLOAT_EQ(White(), 0.5f) << "white at once";
    EXPECT_FLOAT_EQ(Red(), 0.25f);
    EXPECT_NEAR(Settle(), 0.25, 0.03) << "red fills at 1 a second";
    EXPECT_FLOAT_EQ(Red(), 0.5f);
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
}

TEST_F(BossBarTest, ANewValueDuringADrainGoesOnFromWhereTheBarsStand) {
    bar->SetValue(1, false);
    bar->SetValue(0.5f, true);
    // Ten steps drain 10 * 0.02 * 0.8 = 0.16 from 1.
    Frames(10, 0.02);  // white at 0.84
    const float white = White();
    EXPECT_NEAR(white, 0.84f, 1e-3);
    bar->SetValue(0.25f, true);
    EXPECT_FLOAT_EQ(White(), white) << "no jump";
    EXPECT_FLOAT_EQ(Red(), 0.25f);
    Frames(1, 0.02);
    // One step of a single drain takes 0.02 * 0.8 = 0.016. Two drains running together would take
    // 0.032.
    EXPECT_NEAR(White(), white - 0.016f, 1e-4) << "one drain only: the old one was stopped";
}

TEST_F(BossBarTest, ValuesAreClampedAndTheTwinSetDrivesItsSecondPair) {
    bar->SetValue(1.7f, false);
    EXPECT_FLOAT_EQ(Red(), 1);
    EXPECT_FLOAT_EQ(White(), 1);
    EXPECT_FLOAT_EQ(bar->value(), 1);
    bar->SetValue(-3, false);
    EXPECT_FLOAT_EQ(bar->value(), 0);

    bar->Show(HealthBarBoss::Kind::VirirovovEkanskuns, false);
    auto* twin = static_cast<HealthBarBossBarTwin*>(sets[1]);
    EXPECT_EQ(bar->whiteBar2.get(), twin->whiteBar2.get());
    bar->SetValue2(0.4f, false);
    EXPECT_FLOAT_EQ(twin->redBar2->transform().localScale.x, 0.4f);
    EXPECT_FLOAT_EQ(bar->value2(), 0) << "the second value is not kept";
    // Setting it through the one-argument overload leaves the getter at 0 as well.
    bar->value2(0.9f);
    EXPECT_FLOAT_EQ(bar->value2(), 0);

    // A kind without a set: every set off, the pair stays.
    bar->bars.pop_back();
    // Four sets remain, with indexes 0 to 3, and this kind selects index 4. The twin set was
    // showing until now, so the loop below sees it being switched off.
    bar->SetType(HealthBarBoss::Kind::Zazovove);
    for (auto* s : sets) EXPECT_FALSE(s->gameObject()->activeSelf());
    EXPECT_EQ(bar->whiteBar.get(), twin->whiteBar.get());
}

TEST_F(BossBarTest, TheIconRidesOnTheRedBarExceptOnTheTwinSet) {
    bar->Show(HealthBarBoss::Kind::Davized, false);
    bar->SetValue(0.5f, false);
    Frames(1, kDt);
    // The icon was placed at x = 6 for a full bar, so at half it stands at 6 * 0.5 = 3, while y
    // stays as placed.
    EXPECT_FLOAT_EQ(sets[0]->icon->transform().localPosition.x, 3);
    EXPECT_FLOAT_EQ(sets[0]->icon->transform().localPosition.y, 0.5f);
    bar->Show(HealthBarBoss::Kind::VirirovovEkanskuns, false);
    bar->SetValue(0.25f, false);
    Frames(1, kDt);
    // Riding along would put it at 6 * 0.25 = 1.5. On the twin set it keeps its placed x.
    EXPECT_FLOAT_EQ(sets[1]->icon->transform().localPosition.x, 6);
}

// --- credits ---

class CreditsTest : public WidgetTest {
protected:
    ScreenCredits* credits = nullptr;
    GameObject* block = nullptr;
    // The box height decides where the scroll ends. Calling this again builds a second screen and
    // points credits and block at it, so a test that needs the first must keep its own pointer.
    void Build(float boxHeight) {
        GameObject* root = Make("ScreenCredits", nullptr, false);
        credits = root->AddComponent<ScreenCredits>();
        block = Make("Credits", root);
        block->transform().localPosition = Vector3(1, 3, 0);
        GameObject* boxGo = Make("Box", root);
        auto* box = boxGo->AddComponent<BoxCollider2D>();
        box->size = Vector2(8, boxHeight);
        box->isTrigger = true;
        credits->creditsContent = block;
        credits->box = box;
        root->SetActive(true);
        credits->Show();
        // One frame of scrolling has already run when Build returns, so tests begin at -5.5 +
        // 0.025 = -5.475 rather than at the start itself.
        Frames(1, kDt);
    }
    float Y() { return credits->boxPosition.y; }
};

TEST_F(CreditsTest, ScrollsOnItsOwnAndStopsAtBothEnds) {
    Build(20);
    EXPECT_NEAR(Y(), -5.5f + 1.5f / 60, 1e-4);
    // The block keeps its offset from the anchor: authored 3 below the box's top (10).
    EXPECT_NEAR(block->transform().position().y, Y() + (3 - 10), 1e-4);
    EXPECT_FLOAT_EQ(block->transform().position().x, 1);

    Input::SetKey(KeyCode::UpArrow, true);
    // Left alone, the credits would move on by 1.5 in this second. Holding Up outweighs that, and
    // the start limit holds the position at -5.5.
    Frames(60, kDt);
    EXPECT_FLOAT_EQ(Y(), -5.5f) << "Up at the start stays at the start";
    Input::SetKey(KeyCode::UpArrow, false);

    Input::SetKey(KeyCode::DownArrow, true);
    Frames(60, kDt);
    EXPECT_NEAR(Y(), -0.5f, 1e-3) << "5 a second with Down";
    // Four more seconds at 5 would reach 19.5, so the end limit has to cut in at 20 - 5.5 = 14.5.
    Frames(240, kDt);
    EXPECT_FLOAT_EQ(Y(), 14.5f) << "a box 20 high ends at 14.5";
    Input::SetKey(KeyCode::DownArrow, false);
    // With the key released, the scroll's own movement must not carry it past the end either.
    Frames(60, kDt);
    EXPECT_FLOAT_EQ(Y(), 14.5f);
}

TEST_F(CreditsTest, EscapeClosesAndShowingAgainStartsFromTheBeginning) {
    Build(20);
    // Two seconds at 1.5 bring it to about -2.475, far enough from the start for the reset below
    // to show.
    Frames(120, kDt);
    EXPECT_GT(Y(), -3.f);
    Input::SetKey(KeyCode::Escape, true);
    Frames(1, kDt);
    Input::SetKey(KeyCode::Escape, false);
    EXPECT_FALSE(credits->isShown());
    credits->Show();
    // Checked with no frame after Show, so the reset happens inside Show, and the block moves with
    // it.
    EXPECT_FLOAT_EQ(Y(), -5.5f);
    EXPECT_NEAR(block->transform().position().y, -5.5f - 7, 1e-4);
}

TEST_F(CreditsTest, TheScrollStandsStillAtTimeScaleZero) {
    Build(20);
    const float y = Y();
    Time::SetTimeScale(0);
    // Half a second would normally add 0.75.
    Frames(30, kDt);
    EXPECT_FLOAT_EQ(Y(), y);
    Time::SetTimeScale(1);
}

TEST_F(CreditsTest, OneEscapeClosesOneScreen) {
    Build(20);
    ScreenCredits* first = credits;
    Build(20);
    Input::SetKey(KeyCode::Escape, true);
    Frames(1, kDt);
    Input::SetKey(KeyCode::Escape, false);
    // Both screens were showing, so the values differ only if exactly one of them closed. Which
    // one closes is left open.
    EXPECT_NE(first->isShown(), credits->isShown());
}

}  // namespace
