// The wires level's timetable and spawner: the 293 rows, the thinning and how a death carries it
// over, the end caps of joined lanes, the respawn window at 40.8 s, and the path's length check.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "stages/stage4/Level4d.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

constexpr float kDt = 1.f / 60.f;

class WireTable : public EngineTest {
protected:
    Level4d* level = nullptr;
    GameObject* container = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        GameObject* go = GameObject::Create("Level");
        go->SetActive(false);
        level = go->AddComponent<Level4d>();
        go->SetActive(true);  // creation only
        container = GameObject::Create("Wires");
        container->transform().SetPosition(Vector3{40, 3, 0});
        level->wiresContainer = &container->transform();
        level->wirePrefab = Template::Load("templates/Level4d/Wire.json");
        ASSERT_TRUE(level->wirePrefab);
        level->pathBPM = 100;  // 0.6 s a beat
        level->wirePhaseCheckPointTimes = {17.4f, 40.8f, 53.8f, 73.8f, 92.4f, 114, 141};
    }
    // The row of a spawned segment, from its song time.
    int RowOf(const Wire* wire) const {
        const float beat = (wire->time - Level4d::wirePhaseMusicTimeOffset) / 0.6f;
        int best = 0;
        for (int i = 0; i < int(level->wirePatterns.size()); ++i)
            if (std::abs(level->wirePatterns[size_t(i)].x - beat) < std::abs(level->wirePatterns[size_t(best)].x - beat))
                best = i;
        return best;
    }
    // The rows spawned while the song plays from `from` to `to`, a spawner frame at a time.
    std::vector<int> Sweep(float from, float to) {
        std::vector<int> rows;
        int lastRow = -1;
        size_t seen = level->wires.size();
        for (float t = from; t <= to; t += kDt) {
            level->ConsumeDueRows(t, lastRow);
            for (; seen < level->wires.size(); ++seen) {
                const int row = RowOf(level->wires[seen].get());
                if (rows.empty() || rows.back() != row) rows.push_back(row);
            }
        }
        return rows;
    }
    std::vector<int> LoggedRows() const {
        std::vector<int> rows;
        for (const Line& l : logs)
            if (l.level == LogLevel::Info && !l.line.empty() &&
                l.line.find_first_not_of("0123456789") == std::string::npos)
                rows.push_back(std::stoi(l.line));
        return rows;
    }
};

TEST_F(WireTable, TwoHundredNinetyThreeRowsFromBeatZeroTo202Point5) {
    const auto& rows = level->wirePatterns;
    ASSERT_EQ(rows.size(), 293u);
    EXPECT_FLOAT_EQ(rows.front().x, 0);
    EXPECT_FLOAT_EQ(rows.back().x, 202.5f);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].y.size(), 5u) << i;
        if (i) { EXPECT_LT(rows[i - 1].x, rows[i].x) << i; }
    }
    // the runs expand to evenly spaced beats with their one pattern
    struct Row {
        size_t index;
        float beat;
        const char* pattern;
    } spots[] = {{42, 48.5f, "xx xx"}, {46, 50.5f, "xx xx"}, {90, 89, "xx xx"},  {91, 94.5f, "x xxx"},
                 {97, 96, "x xxx"},    {112, 100.5f, "xxx  "}, {178, 118.5f, "xx xx"}, {292, 202.5f, "xx xx"}};
    for (const Row& r : spots) {
        EXPECT_NEAR(rows[r.index].x, r.beat, 1e-4f) << r.index;
        EXPECT_EQ(rows[r.index].y, r.pattern) << r.index;
    }
    // at 100 BPM the last row falls before the finish at 145 s
    EXPECT_LT(rows.back().x * 0.6f + Level4d::wirePhaseMusicTimeOffset, Level4d::kWiresEnd);
}

TEST_F(WireTable, ThinningSpawnsEveryOtherRowToNinetyThenOneInThree) {
    const std::vector<int> spawned = Sweep(17.4f, 145);
    std::vector<int> want;
    for (int i = 0; i <= 90; i += 2) want.push_back(i);
    for (int i = 92; i <= 292; i += 3) want.push_back(i);
    EXPECT_EQ(spawned, want);
    EXPECT_EQ(want.back(), 290);
    // every consumed row is logged, spawned or not
    std::vector<int> all;
    for (int i = 0; i < 293; ++i) all.push_back(i);
    EXPECT_EQ(LoggedRows(), all);
}

TEST_F(WireTable, TheRespawnAt40Point8SpawnsTheRowsDueAfter41Point4AtOnce) {
    level->wirePhaseCheckPointIndex = 1;
    struct Case {
        const char* name;
        int zhanai;  // as the attempts before left it
        int spawnedRow;
        int segments;
    };
    // rows 36 (beat 38.5, 42.3 s, "x xxx") and 37 (beat 39, 42.6 s, "xx xx") are due at once;
    // row 35 (beat 36.33, 41.0 s) is inside the margin and never consumed
    const Case cases[] = {{"an even number consumed before", 0, 36, 4}, {"an odd number", 1, 37, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        level->RecycleWires();
        level->zhanai = c.zhanai;
        int lastRow = -1;
        level->ConsumeDueRows(40.8f, lastRow);
        EXPECT_EQ(lastRow, 37);
        EXPECT_EQ(LoggedRows(), (std::vector<int>{36, 37}));
        ASSERT_EQ(level->wires.size(), size_t(c.segments));
        for (auto& wire : level->wires) EXPECT_EQ(RowOf(wire.get()), c.spawnedRow);
    }
}

TEST_F(WireTable, JoinedLanesMakeOneWireWithCapsAtItsEnds) {
    level->CreateWire({11, "xxx x"});
    ASSERT_EQ(level->wires.size(), 4u);
    struct Segment {
        float y;
        bool top, bot;
    } want[] = {{13, true, false}, {8, false, false}, {3, false, true}, {-7, true, true}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Wire* wire = level->wires[i].get();
        EXPECT_FLOAT_EQ(wire->transform().position().x, 60);
        EXPECT_FLOAT_EQ(wire->transform().position().y, want[i].y);
        EXPECT_EQ(wire->topPart->activeSelf(), want[i].top);
        EXPECT_EQ(wire->botPart->activeSelf(), want[i].bot);
        EXPECT_FLOAT_EQ(wire->time, 11 * 0.6f + 19.2f);
    }
    // a recycled segment comes back with its caps set for its new place
    level->RecycleWires();
    level->CreateWire({12, "x    "});
    ASSERT_EQ(level->wires.size(), 1u);
    EXPECT_TRUE(level->wires[0]->topPart->activeSelf());
    EXPECT_TRUE(level->wires[0]->botPart->activeSelf());
}

TEST_F(WireTable, APathTooLongForTheWiresMarkIsRefused) {
    level->pathNodes.assign(100, Vector2{2, 1});
    EXPECT_TRUE(level->ValidatePath());
    EXPECT_TRUE(Engine::Get().FatalError().empty());
    level->pathNodes.assign(101, Vector2{2, 1});
    EXPECT_FALSE(level->ValidatePath());
    EXPECT_TRUE(Logged("at most 100"));
    EXPECT_FALSE(Engine::Get().FatalError().empty());
}

}  // namespace
