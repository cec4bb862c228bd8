// The limping walk: each monologue plays its three lines four seconds apart while the boy walks
// on by himself until the end sensor; the reaper's scene hands over to the slower song walk; a
// speed run ends the level at the second bounds sensor with no scene and no memo.
#include "gameplay/QAVInputManager.hpp"
#include "stages/stage5/Level5b.hpp"
#include "tests/stages/stage1-3/Stage2LevelTest.hpp"

namespace {

class Level5bTest : public Stage2LevelTest<Level5b> {
protected:
    double X() const { return boy->transform().position().x; }
    std::vector<std::pair<double, std::string>> Lines() const {
        std::vector<std::pair<double, std::string>> out;
        for (auto& t : traces) {
            nlohmann::json j = nlohmann::json::parse(t, nullptr, false);
            if (j.is_object() && j.value("event", "") == "monologue") out.emplace_back(j.value("time", 0.0), j.value("key", ""));
        }
        return out;
    }
};

TEST_F(Level5bTest, EachMonologuePlaysItsThreeLinesWhileHeWalksOnByHimself) {
    Play("SceneLevel5b", "normal");
    Seconds(6);
    ASSERT_TRUE(CanMove());
    const float starts[] = {26, 88, 142}, ends[] = {56, 118, 172};
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        traces.clear();
        // onto the monologue's sensor
        boy->transform().SetPosition({starts[index], 0.05f, 0});
        Seconds(3);
        EXPECT_FALSE(CanMove());
        // the limp turns the scripted -0.8 into a walk to the right, 0.8 of his speed
        EXPECT_NEAR((X() - starts[index]) / 3, 0.8 * boy->MovementSpeed, 0.3);
        Seconds(7);
        EXPECT_TRUE(CanMove()) << "given back at the end sensor";
        EXPECT_FALSE(level->isCinematic);
        EXPECT_GT(X(), ends[index]);
        // his own keys again: a tap and he stands
        Input::TapKey(KeyCode::RightArrow);
        Frames(2, kDt);
        const double stood = X();
        Seconds(0.5);
        EXPECT_NEAR(X(), stood, 0.01);
        Seconds(3);
        auto lines = Lines();
        ASSERT_EQ(lines.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(lines[k].second, "level5b_rave" + std::to_string(3 * index + k + 1));
            EXPECT_NEAR(lines[k].first - lines[0].first, 4.2 * k, 0.05) << "4 s a line, and its balloon's 0.2 s";
        }
    }
}

TEST_F(Level5bTest, TheReaperSceneHandsOverToTheSongWalk) {
    Play("SceneLevel5b", "normal");
    Seconds(6);
    boy->transform().SetPosition({212, 0.05f, 0});
    ASSERT_TRUE(Until("level5b_grim", "started", 6, false));
    ASSERT_TRUE(Until("level5b_grim", "completed", 12, true)) << [&] {
        std::string all;
        for (auto& t : traces) if (t.find("sfx") == std::string::npos) all += t.substr(0, 160) + "\n";
        return all;
    }();
    Frames(2, kDt);
    EXPECT_TRUE(MemoUnlocked("level5b"));
    Seconds(4.5);
    EXPECT_EQ(Music(), "song_s5b_walk");
    EXPECT_TRUE(level->isCinematicSong);
    const double x0 = X();
    Seconds(2);
    EXPECT_NEAR((X() - x0) / 2, 0.6 * boy->MovementSpeed, 0.2);
    EXPECT_FALSE(level->isStopMusicOnDestroy) << "the song carries into the next scene";
}

TEST_F(Level5bTest, ASpeedRunEndsAtTheSecondBoundsSensorWithoutTheReaper) {
    Play("SceneLevel5b", "speedrun");
    Seconds(6);
    boy->transform().SetPosition({212, 0.05f, 0});
    Seconds(0.5);
    EXPECT_EQ(Count("level_finished"), 1);
    EXPECT_EQ(Count("cutscene"), 0);
    EXPECT_FALSE(level->isCinematicSong);
    EXPECT_FALSE(MemoUnlocked("level5b"));
}

}  // namespace
