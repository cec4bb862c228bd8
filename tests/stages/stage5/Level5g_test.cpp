// The memory-gate lane game: its gates and memories played with the answer key, a wrong pick
// that plays its memory again, the narrative run that needs no input, and the backdrop's wrap.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "gameplay/BGMusicManager.hpp"
#include "platform/core/Time.hpp"
#include "stages/stage5/Level5g.hpp"
#include "stages/stage5/SeaGate.hpp"
#include "tests/support/LevelSceneFixture.hpp"

namespace {

using State = Level5g::GameState;
using Names = std::vector<std::string>;

class Level5gTest : public LevelSceneTest<Level5g> {
protected:
    void Play(const std::string& mode) { LoadLevel(mode, "SceneLevel5g", 2); }
    // Frames until `done`, at most `seconds` of real time, with the stick as `stick` says.
    template <class Done, class Stick>
    bool Run(double seconds, Done done, Stick stick, double dt = kDt) {
        for (int i = 0; i < int(seconds / dt); ++i) {
            if (done()) return true;
            boy->SetVerticalMove(stick());
            Frames(1, dt);
        }
        return done();
    }
    bool Finished() const { return Count("level_finished") > 0; }
    // The stick pushed toward `picks[slot]` whenever a gate waits for its pick, else left alone.
    auto Picking(std::vector<int> picks) {
        return [this, picks] {
            const int slot = level->gateIndex + level->memoryIndex * 3;
            return level->gameState == State::Choice && slot >= 0 && slot < int(picks.size()) ? float(picks[slot]) : 0.f;
        };
    }
    int Count(const std::string& event) const {
        int n = 0;
        for (auto& t : traces) n += t.find("\"event\":\"" + event + "\"") != std::string::npos;
        return n;
    }
    // The memories shown, as "m.g+" (right) or "m.g-" (wrong), in order.
    std::vector<std::string> Memories() const {
        std::vector<std::string> out;
        for (auto& t : traces) {
            auto j = nlohmann::json::parse(t, nullptr, false);
            if (!j.is_object() || j.value("event", "") != "memory_gate" || j.value("state", "") != "memory") continue;
            out.push_back(std::to_string(int(j["memory"])) + "." + std::to_string(int(j["gate"])) +
                          (j.value("correct", false) ? "+" : "-"));
        }
        return out;
    }
};

const std::vector<int> kKey = {1, 1, -1, -1, 1, -1, 1, -1, 1};

TEST_F(Level5gTest, TheAnswerKeyPassesEveryGateAndEndsTheLevel) {
    Play("normal");
    EXPECT_EQ(level->keys, kKey);
    EXPECT_EQ(level->gameState, State::Idle);
    EXPECT_EQ(level->memoryIndex, 0);
    EXPECT_EQ(boy->transform().localPosition.value().x, -9);
    level->idleDuration = 0.5f;  // the waits between gates are the scene's; the game is not
    ASSERT_TRUE(Run(200, [&] { return Finished(); }, Picking(kKey)));
    EXPECT_EQ(Memories(), Names({"0.0+", "0.1+", "0.2+", "1.0+", "1.1+", "1.2+", "2.0+", "2.1+", "2.2+"}));
    EXPECT_EQ(level->answers, kKey);
    EXPECT_EQ(Count("death"), 0);
    EXPECT_NEAR(boy->transform().localPosition.value().x, -9, 1e-4) << "the boy's x never changes";
}

TEST_F(Level5gTest, AWrongPickPlaysTheRestOfItsMemoryThenTheWholeMemoryAgain) {
    Play("normal");
    level->idleDuration = 0.5f;
    std::vector<int> picks = kKey;
    picks[3] = 1;  // memory 1, gate 0: up instead of down
    bool corrected = false;
    auto stick = [&, first = Picking(picks), then = Picking(kKey)] {
        if (!corrected && level->memoryIndex == 1 && level->gateIndex == 2 && level->gameState == State::Memorize)
            corrected = true;
        return corrected && level->gateIndex == 0 ? then() : first();
    };
    ASSERT_TRUE(Run(300, [&] { return Finished(); }, stick));
    EXPECT_EQ(Memories(), Names({"0.0+", "0.1+", "0.2+", "1.0-", "1.1+", "1.2+", "1.0+", "1.1+", "1.2+", "2.0+", "2.1+",
                                 "2.2+"}));
}

TEST_F(Level5gTest, HoldingTheStickThroughTheApproachPicksTheMomentTheChoiceOpens) {
    Play("normal");
    level->idleDuration = 0.5f;
    ASSERT_TRUE(Run(10, [&] { return level->gameState == State::ChoiceStart; }, [] { return 0.f; }));
    ASSERT_TRUE(Run(10, [&] { return level->gameState == State::ChoiceEnd; }, [] { return 1.f; }));
    EXPECT_GT(level->gate->transform().position().x, 24) << "picked at the first step of the choice";
    EXPECT_EQ(level->answers[0], 1);
    EXPECT_EQ(level->lanePosition, 1);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(Level5gTest, ASmallPushPicksNothingAndTheGateKeepsItsOldAnswer) {
    Play("normal");
    level->idleDuration = 0.5f;
    level->answers[0] = -1;  // an earlier attempt's pick
    ASSERT_TRUE(Run(10, [&] { return level->gameState == State::Choice; }, [] { return 0.f; }));
    ASSERT_TRUE(Run(60, [&] { return level->gameState != State::Choice; }, [] { return 0.1f; }, 0.05));
    EXPECT_EQ(level->gameState, State::ChoiceEnd);
    EXPECT_LE(level->gate->transform().position().x, 1) << "the gate reached its limit";
    EXPECT_EQ(level->answers[0], -1);
    EXPECT_EQ(level->lanePosition, 0);
    // the middle lane runs into the gate
    ASSERT_TRUE(Run(5, [&] { return Count("death") > 0; }, [] { return 0.f; }));
}

TEST_F(Level5gTest, ANarrativeRunWithNoInputPassesTheWholeGame) {
    Play("narrative");
    // long slow motions: bigger frames, the same physics steps
    auto prompted = [&] {
        for (auto& t : traces)
            if (t.find("\"HeiyeGa\"") != std::string::npos && t.find("\"shown\"") != std::string::npos) return true;
        return false;
    };
    ASSERT_TRUE(Run(600, prompted, [] { return 0.f; }, 0.1));
    EXPECT_EQ(Memories(), Names({"0.0+", "0.1+", "0.2+", "1.0+", "1.1+", "1.2+", "2.0+", "2.1+", "2.2+"}));
    EXPECT_EQ(level->answers, kKey) << "each pick made for the player";
    EXPECT_EQ(Count("death"), 0);
}

TEST_F(Level5gTest, AGoldfishRunDyingInTheLastMemoryStartsItAgainWithItsMusic) {
    Play("goldfish");
    level->idleDuration = 0.5f;
    ASSERT_TRUE(Run(200, [&] { return level->memoryIndex == 2; }, Picking(kKey)));
    EXPECT_EQ(level->bossCheckPointIndex, 2);
    ASSERT_TRUE(Run(10, [&] { return level->gameState == State::Choice; }, [] { return 0.f; }));
    traces.clear();
    ASSERT_TRUE(Run(60, [&] { return Count("respawn") > 0; }, [] { return 0.f; }, 0.05));  // into the gate
    Frames(2, kDt);
    EXPECT_EQ(level->memoryIndex, 2);
    EXPECT_EQ(level->gateIndex, 0);
    EXPECT_EQ(level->gameState, State::Idle);
    // memory 2's intro again, then its loop
    EXPECT_EQ(BGMusicManager::Instance()->latestAudioClip.name(), "music_s5g_memory2_intro");
    EXPECT_EQ(level->bossCheckPointIndex, 2) << "kept, so no new checkpoint signal";
}

TEST_F(Level5gTest, TheBackdropWrapsEvery38Point4) {
    Play("normal");
    level->backgroundPosition.x = -38.5f + 8 * Time::fixedDeltaTime();  // the next step takes it to -38.5
    level->FixedUpdate();
    EXPECT_NEAR(level->backgroundPosition.x, -0.1f, 1e-3);
    EXPECT_NEAR(level->background->transform().position().x, -0.1f, 1e-3);
}

}  // namespace
