// Blood shows where it lands on the intro pit's spikes, and nowhere off them.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/GameModeStart.hpp"
#include "hazards/ObstacleBloodSplatBehaviour.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/ArtCache.hpp"
#include "platform/render/RenderDevice.hpp"
#include "platform/store/Files.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/GameData.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// Checks blood by the pixels it changes on a real render device in the first level. SetUp opens
// the device, loads the scene and finds the blood component on the pit's spikes; the tests then
// splat at a world point and compare the pixels around it before and after. Globals and records
// are shared between tests, so TearDown clears them.
class IntroPitBlood : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FreshGameData(data.path());
        ASSERT_TRUE(RenderDevice::Get().Open(1280, 720));
        RenderDevice::Get().SetDrawing(true);
        StartGameMode("normal", "SceneLevel0");
        std::string error;
        ASSERT_TRUE(SceneManager::LoadNow("SceneLevel0", &error)) << error;
        Frames(30, 1.0 / 60.0);
        GameObject* spikes = GameObject::Find("Pit/Spikes");
        ASSERT_NE(spikes, nullptr);
        blood = spikes->GetComponent<ObstacleBloodSplatBehaviour>();
        ASSERT_NE(blood, nullptr);
    }
    void TearDown() override {
        ArtCache::Clear();
        RenderDevice::Get().Close();
        Globals::ResetForTests();
        RecordLibrary::Clear();
        EngineTest::TearDown();
    }
    // Pixels in a square of `half` units around a world point that differ between two frames.
    int ChangedAround(Vector3 at, float half, const std::function<void()>& between) {
        // A frame is rendered before each reading, so the first one shows the current scene and
        // the second shows the effect of the callback.
        RenderDevice& d = RenderDevice::Get();
        Frames(1, 1.0 / 60.0);
        // World y grows upward and pixel y downward, so the first corner takes the smaller x and
        // the larger y. Around (16.5, -3.6) with half 0.12 the corners are (16.38, -3.48) and
        // (16.62, -3.72).
        Vector2 a = d.WorldToPixel(at - Vector3{half, -half, 0}), b = d.WorldToPixel(at + Vector3{half, -half, 0});
        std::vector<Color> before;
        for (int y = static_cast<int>(a.y); y <= static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(a.x); x <= static_cast<int>(b.x); ++x) before.push_back(d.ReadPixel(x, y));
        between();
        Frames(1, 1.0 / 60.0);
        int changed = 0;
        size_t i = 0;
        // Must visit the pixels in the same order as the first pass, because the old colours are
        // matched by a running index.
        for (int y = static_cast<int>(a.y); y <= static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(a.x); x <= static_cast<int>(b.x); ++x) {
                Color c = d.ReadPixel(x, y), o = before[i++];
                // The three channel differences are summed, so tiny variations between frames do
                // not count as a change.
                if (std::fabs(c.r - o.r) + std::fabs(c.g - o.g) + std::fabs(c.b - o.b) > 0.05f) ++changed;
            }
        return changed;
    }
    TempDir data;
    ObstacleBloodSplatBehaviour* blood = nullptr;
};

TEST_F(IntroPitBlood, ASplatChangesTheSpikePixelsItCovers) {
    const Vector3 onBlade{16.5f, -3.6f, 0};  // the middle blade, below its point
    EXPECT_GT(ChangedAround(onBlade, 0.12f, [&] { blood->SplatBlood(onBlade); }), 40);
    // The control: with nothing done in between, the same square does not change, so the pixels
    // counted above come from the splat and not from movement in the scene.
    EXPECT_EQ(ChangedAround(onBlade, 0.12f, [] {}), 0);
    int splats = 0;
    for (auto& t : traces) splats += t.find("\"event\":\"splat\"") != std::string::npos;
    EXPECT_EQ(splats, 1);
}

TEST_F(IntroPitBlood, ASplatAboveTheSpikesShowsNowhere) {
    const Vector3 above{16.5f, -2.6f, 0};  // clear of every blade's point
    // The square spans y from -2.85 to -2.35, wider than in the other test, to catch blood drawn
    // slightly off the point as well.
    EXPECT_EQ(ChangedAround(above, 0.25f, [&] { blood->SplatBlood(above); }), 0);
}

}  // namespace
