// The tears level's timetable and spawner: the 82 rows, the rows a respawn at a checkpoint never
// spawns, the goldfish margin, the checkpoints passed in one frame, and where the tears stand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/render/Animator.hpp"
#include "stages/stage4/Level4c.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

constexpr float kDt = 1.f / 60.f;

class TearTable : public EngineTest {
protected:
    Level4c* level = nullptr;
    GameObject* container = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        GameObject* go = GameObject::Create("Level");
        go->SetActive(false);
        level = go->AddComponent<Level4c>();
        go->SetActive(true);  // creation only
        container = GameObject::Create("Tears");
        container->transform().SetPosition(Vector3{3, -4, 0});
        level->tearsContainer = &container->transform();
        level->tearDropPrefab = Template::Load("templates/Level4c/TearDrop.json");
        ASSERT_TRUE(level->tearDropPrefab);
        level->pathBPM = 75;  // 0.8 s a beat
        level->tearPhaseCheckPointTimes = {0, 22.4f, 46};
        level->tearPhaseCheckPointGoldfishTimes = {13.6f, 30.4f, 59.2f};
    }
    // The beats of the rows spawned while the song plays from `from` to `to`, one spawner frame
    // at a time, from a fresh spawner.
    std::vector<float> Sweep(float from, float to) {
        std::vector<float> beats;
        int lastRow = -1;
        size_t seen = level->tears.size();
        for (float t = from; t <= to; t += kDt) {
            level->SpawnDueRows(t, lastRow);
            for (; seen < level->tears.size(); ++seen) {
                const float beat = level->tears[seen]->time / 0.8f;
                if (beats.empty() || std::abs(beats.back() - beat) > 1e-3f) beats.push_back(beat);
            }
        }
        return beats;
    }
};

TEST_F(TearTable, EightyTwoRowsFromBeatOneToNinetySix) {
    const auto& rows = level->tearPatterns;
    ASSERT_EQ(rows.size(), 82u);
    EXPECT_FLOAT_EQ(rows.front().x, 1);
    EXPECT_FLOAT_EQ(rows.back().x, 96);
    int tears = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].y.size(), 5u) << i;
        EXPECT_FALSE(rows[i].Lanes().empty()) << i;
        if (i) { EXPECT_LT(rows[i - 1].x, rows[i].x) << i; }
        tears += int(rows[i].Lanes().size());
    }
    EXPECT_EQ(tears, 205);
    // a few rows by position, across the table
    struct Row {
        size_t index;
        float beat;
        const char* pattern;
    } spots[] = {{0, 1, " x x "}, {9, 12.25f, "  x  "}, {40, 47.75f, "xx  x"}, {69, 80, "x   x"}, {81, 96, "    x"}};
    for (const Row& r : spots) {
        EXPECT_FLOAT_EQ(rows[r.index].x, r.beat) << r.index;
        EXPECT_EQ(rows[r.index].y, r.pattern) << r.index;
    }
    // at 75 BPM the last row falls before the tears end at 78 s
    EXPECT_LT(rows.back().x * 0.8f, Level4c::kTearsEnd);
}

TEST_F(TearTable, ARowSpawnsItsFilledColumnsUnderTheContainer) {
    level->CreateTear({7, "x x x"});
    ASSERT_EQ(level->tears.size(), 3u);
    const float xs[] = {-12, 0, 12};
    for (size_t i = 0; i < 3; ++i) {
        Transform& t = level->tears[i]->transform();
        EXPECT_EQ(t.parent(), &container->transform());
        EXPECT_FLOAT_EQ(t.localPosition.x, xs[i]);
        EXPECT_FLOAT_EQ(t.localPosition.y, 25);
        EXPECT_FLOAT_EQ(level->tears[i]->time, 5.6f) << "beat 7 at 0.8 s a beat";
        EXPECT_TRUE(level->tears[i]->gameObject()->activeInHierarchy());
    }
    level->CreateTear({8, "     "});
    EXPECT_EQ(level->tears.size(), 3u);
}

TEST_F(TearTable, FromTheSongsStartEveryRowSpawnsOnceASecondAhead) {
    const std::vector<float> beats = Sweep(0, 78);
    ASSERT_EQ(beats.size(), 82u);
    // row 1 (beat 1, 0.8 s) is due at once; a frame's spawn is never more than 1 s ahead
    int lastRow = -1;
    level->tears.clear();
    level->SpawnDueRows(0, lastRow);
    EXPECT_EQ(lastRow, 0);
    level->SpawnDueRows(0.59f, lastRow);
    EXPECT_EQ(lastRow, 0) << "beat 2 (1.6 s) is not due before 0.6 s";
    level->SpawnDueRows(0.61f, lastRow);
    EXPECT_EQ(lastRow, 1);
}

TEST_F(TearTable, ARespawnAtACheckpointNeverSpawnsTheRowsInItsMargin) {
    struct Case {
        const char* name;
        bool goldfish;
        int checkpoint;
        float from;
        float first;  // beat of the first row spawned
        std::vector<float> firstFrame;
    };
    const Case cases[] = {
        // 22.4 s: rows up to 22.8 s never, rows up to 23.4 s in the first frame (29.25 at 23.4 s)
        {"22.4 s", false, 1, 22.4f, 29.25f, {29.25f}},
        // goldfish 13.6 s: the margin is 1.2 s, so the first tears are those after 14.8 s
        {"goldfish 13.6 s", true, 1, 13.6f, 19.5f, {}},
        // 46 s: beat 58 is 46.4 s, the rows after 46.4 s
        {"46 s", false, 2, 46, 60, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        level->RecycleTears();
        if (c.goldfish) level->tearPhaseCheckPointTimes = {0, 13.6f, 22.4f, 30.4f, 46, 59.2f};
        else level->tearPhaseCheckPointTimes = {0, 22.4f, 46};
        level->tearPhaseCheckPointIndex = c.checkpoint;
        int lastRow = -1;
        level->SpawnDueRows(c.from, lastRow);
        std::vector<float> first;
        for (auto& tear : level->tears) {
            const float beat = tear->time / 0.8f;
            if (first.empty() || std::abs(first.back() - beat) > 1e-3f) first.push_back(beat);
        }
        EXPECT_EQ(first, c.firstFrame);
        level->RecycleTears();
        const std::vector<float> beats = Sweep(c.from, c.from + 6);
        ASSERT_FALSE(beats.empty());
        EXPECT_FLOAT_EQ(beats.front(), c.first);
    }
}

TEST_F(TearTable, TwoCheckpointsPassedInOneFrameMakeTheLaterOneCurrentOnce) {
    level->tearPhaseCheckPointTimes = {0, 13.6f, 22.4f, 30.4f, 46, 59.2f};
    level->tearPhaseCheckPointIndex = 1;
    EXPECT_FALSE(level->PassCheckPoints(22.4f)) << "only above the time";
    EXPECT_TRUE(level->PassCheckPoints(31));
    EXPECT_EQ(level->tearPhaseCheckPointIndex, 3);
    EXPECT_FALSE(level->PassCheckPoints(31));
    EXPECT_FALSE(level->PassCheckPoints(10)) << "never back";
    EXPECT_EQ(level->tearPhaseCheckPointIndex, 3);
    EXPECT_TRUE(level->IsCheckPointGoldfish(30.4f));
    EXPECT_FALSE(level->IsCheckPointGoldfish(22.4f));
    EXPECT_FALSE(level->IsCheckPointGoldfish(30.41f)) << "exactly one of the times";
}

TEST_F(TearTable, DyingDissolvesTheLiveTearsAndARespawnShowsThemWholeAgain) {
    level->CreateTear({1, "xxxxx"});
    std::vector<GameObject*> gos;
    for (auto& tear : level->tears) {
        tear->Dissolve();
        gos.push_back(tear->gameObject());
        EXPECT_TRUE(tear->animator->GetBool("isDissolved"));
    }
    level->RecycleTears();
    level->CreateTear({2, "xxxxx"});
    for (auto& tear : level->tears) {
        EXPECT_NE(std::find(gos.begin(), gos.end(), tear->gameObject()), gos.end()) << "from the pool";
        EXPECT_FALSE(tear->animator->GetBool("isDissolved"));
    }
}

}  // namespace
