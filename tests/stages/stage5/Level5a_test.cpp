// The rage level: the opening gives the boy back 11.55 s after it starts, once per scene load;
// the ending slows time by 0.95 a physics step to just under three tenths, a later sensor's
// reset to full speed lasts one step, and a respawn puts time back.
#include <cmath>
#include <vector>

#include "platform/core/Time.hpp"
#include "stages/stage5/Level5a.hpp"
#include "tests/stages/stage1-3/Stage2LevelTest.hpp"

namespace {

class Level5aTest : public Stage2LevelTest<Level5a> {
protected:
    // One physics step of real time: 0.02 s, whatever the time scale.
    void Step() { Frames(1, 0.02); }
    double X() const { return boy->transform().position().x; }
};

TEST_F(Level5aTest, TheOpeningGivesControlBackAfterElevenAndAHalfSecondsOnce) {
    Play("SceneLevel5a", "normal");
    EXPECT_FALSE(CanMove());
    ASSERT_TRUE(level->vovivRage->activeSelf());
    Seconds(11.4);
    EXPECT_FALSE(CanMove());
    EXPECT_FALSE(MemoUnlocked("level5a"));
    Seconds(0.3);
    EXPECT_TRUE(CanMove());
    EXPECT_TRUE(MemoUnlocked("level5a"));
    EXPECT_EQ(Count("growl", "kind", "memo"), 1);
    EXPECT_FALSE(level->vovivRage->activeSelf());
    EXPECT_EQ(boy->HorizontalMove(), 1) << "the rage keeps him running right";
    // a death at the start does not play it again
    DieAndRespawn();
    EXPECT_TRUE(CanMove());
    EXPECT_FALSE(level->vovivRage->activeSelf());
    EXPECT_EQ(Count("growl", "kind", "memo"), 1);
}

TEST_F(Level5aTest, TheEndingSlowsTimeStepByStepToJustUnderThreeTenths) {
    Play("SceneLevel5a", "normal");
    Seconds(12);
    ASSERT_TRUE(CanMove());
    level->SensorEndingTriggered();
    EXPECT_FALSE(CanMove());
    EXPECT_EQ(boy->MovementSpeed, Level5a::kEndingSpeed);
    std::vector<float> scales;
    const double x0 = X();
    for (int i = 0; i < 40; ++i) {
        Step();
        if (scales.empty() || Time::timeScale() != scales.back()) scales.push_back(Time::timeScale());
    }
    EXPECT_GT(X(), x0 + 2) << "he slides on right";
    // every value is 0.95 to a whole power, rising one a step, the last the 24th
    int last = 0;
    for (float s : scales) {
        const double n = std::log(s) / std::log(0.95);
        EXPECT_NEAR(n, std::round(n), 1e-3) << s;
        EXPECT_GT(std::lround(n), last);
        last = int(std::lround(n));
    }
    EXPECT_EQ(last, 24) << "24 slowings, then no more";
    EXPECT_NEAR(scales.back(), 0.292, 0.001);
    EXPECT_NEAR(Time::fixedDeltaTime(), 0.02 * scales.back(), 1e-5);
    // the end sensor's full speed lasts one step: the ending goes on
    level->SensorEndingEndTriggered();
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(level->camera->FollowsPlayer);
    Step();
    EXPECT_NEAR(Time::timeScale(), 0.95f, 1e-4);
    // a respawn ends it and puts time back
    manager->KillPlayer(nullptr);
    for (int i = 0; i < 1500 && !Count("respawn"); ++i) Frames(1, kDt);
    ASSERT_EQ(Count("respawn"), 1);
    EXPECT_EQ(Time::timeScale(), 1.f);
    Seconds(0.5);
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(Level5aTest, TheNarrativeRunHasItsHelperPlatform) {
    for (const char* mode : {"normal", "narrative"}) {
        SCOPED_TRACE(mode);
        Play("SceneLevel5a", mode);
        EXPECT_EQ(level->narrativeModeHelperPlatform->activeSelf(), std::string(mode) == "narrative");
    }
}

}  // namespace
