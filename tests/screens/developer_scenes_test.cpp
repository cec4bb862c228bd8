// The developer scenes' controllers and the set pieces they lay out.
#include <cmath>

#include "hazards/Snake.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/input/Pointer.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "screens/SceneTest.hpp"
#include "stages/set-pieces/SetPieces.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// Fixture for the scene controllers. It points persistent data at a temporary directory before
// each test, then reloads the stores that keep state across tests. The tests build their objects
// by hand and step frames or call the controller directly.
class DeveloperScenes : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The folder has to be set first, so that both reloads work against this test's own
        // directory and not one used before it.
        Folders::SetPersistentData(dir.path());
        PlayerPrefs::Reload();
        Localization::Reload();
    }
    TempDir dir;
};

TEST_F(DeveloperScenes, TheOrbitFollowsTheTunedEllipse) {
    GameObject* orbit = GameObject::Create("Orbit");
    auto* feelings = orbit->AddComponent<OrbittingFeelings>();
    GameObject* f = GameObject::Create("Feeling");
    f->transform().SetParent(&orbit->transform());
    auto* feeling = f->AddComponent<Feeling>();
    for (auto [name, half] : {std::pair{"Back", &feeling->back}, std::pair{"Front", &feeling->front}}) {
        GameObject* h = GameObject::Create(name);
        h->transform().SetParent(&f->transform());
        *half = Ref<GameObject>(h);
    }
    feelings->feelings.push_back(Ref<Feeling>(feeling));
    // The offsets run parallel to the feelings, one entry for each. Zero here leaves the angle
    // entirely to the controller's own offset.
    feelings->feelingsAngularOffset.push_back(0);
    auto* test = GameObject::Create("Test")->AddComponent<SceneTestOrbittingFeelings>();
    test->feelings = Ref<OrbittingFeelings>(feelings);
    test->orbittingFeelingsOffset = 90;  // the top of the ellipse
    Frames(1);
    EXPECT_NEAR(f->transform().localPosition.x, 0, 1e-3);
    EXPECT_NEAR(f->transform().localPosition.y, 6, 1e-3);
    EXPECT_NEAR(f->transform().localScale.x, feelings->minScale, 1e-4);
    EXPECT_TRUE(f->transform().Find("Back")->gameObject()->activeSelf());
    EXPECT_FALSE(f->transform().Find("Front")->gameObject()->activeSelf());
    // At 90 degrees the cosine gave x = 0. At 0 degrees x is the full horizontal radius, 10 * cos
    // 0 = 10, so a value changed at run time takes effect on the next frame.
    test->radiusX = 10;
    test->orbittingFeelingsOffset = 0;
    Frames(1);
    EXPECT_NEAR(f->transform().localPosition.x, 10, 1e-3);
}

TEST_F(DeveloperScenes, AClickSwitchesBetweenTheFirstTwoLanguages) {
    const auto& languages = Localization::Languages();
    ASSERT_GE(languages.size(), 2u);
    GameObject::Create("Test")->AddComponent<SceneTestAutoAlign>();
    // A click needs two frames, one with the button down and one with it up. Without the release
    // the next call would show no new press.
    auto click = [&] {
        Pointer::SetMouse({10, 10}, true);
        Frames(1);
        Pointer::SetMouse({10, 10}, false);
        Frames(1);
    };
    Localization::SetCurrentLanguage(languages[0]);
    click();
    EXPECT_EQ(Localization::CurrentLanguage(), languages[1]);
    click();
    EXPECT_EQ(Localization::CurrentLanguage(), languages[0]);
    // From a language outside the first pair a click goes to the first one, not to the next in the
    // list.
    if (languages.size() > 2) {
        Localization::SetCurrentLanguage(languages[2]);
        click();
        EXPECT_EQ(Localization::CurrentLanguage(), languages[0]);
    }
}

TEST_F(DeveloperScenes, ASnakeAtItsTargetAddsNoPositionsAndOneAwayMovesAtItsSpeed) {
    auto* s = GameObject::Create("Snake")->AddComponent<Snake>();
    Frames(1);
    s->SetSpeed(5);
    const float h = 0.02f;
    s->positions.push_front(Vector2(0, 0));  // the head stands at the target
    const size_t n = s->positions.size();
    EXPECT_FALSE(SceneTestSnake::Follow(*s, Vector2(0, 0), h));
    // One step covers 5 * 0.02 = 0.1, so half a step is 0.05 and a target 0.04 away counts as
    // reached. The far target at x = 10 then moves the head exactly one step, to x = 0.1.
    EXPECT_FALSE(SceneTestSnake::Follow(*s, Vector2(0.04f, 0), h)) << "under half a step's travel";
    EXPECT_EQ(s->positions.size(), n);
    Vector2 p;
    EXPECT_TRUE(SceneTestSnake::Follow(*s, Vector2(10, 0), h, &p));
    EXPECT_NEAR(p.x, 0.1f, 1e-5);
}

}  // namespace
