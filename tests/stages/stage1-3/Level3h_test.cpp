// The cloud walk on its own scene: the parallax line, clouds forming ahead and vanishing behind
// (tables with a fixed seed), a cloud's rise and dispersal, the monumental stretch that a death
// does not undo, and the reaper's scenes by mode.
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Random.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/render/Animator.hpp"
#include "screens/QAVGUIGame.hpp"
#include "screens/QAVGUIManager.hpp"
#include "stages/stage1-3/CloudPlatform.hpp"
#include "stages/stage1-3/Level3h.hpp"
#include "story/CharacterGrim.hpp"
#include "tests/stages/stage1-3/Stage2LevelTest.hpp"

namespace {

// Checks the cloud level through direct calls to its own methods and through frames run on the
// loaded scene. Most cloud tests empty the level's cloud list, place clouds at exact spots or fix
// the random seed, then call UpdateClouds with a chosen position and facing instead of moving the
// boy. The helpers and UpdateClouds share level->clouds, so a cloud has to be in that list to be
// found by them. Load must come first in each test, since it provides the level that the helpers
// reach into. The later tests touch the level's sensors and let time pass to see what state
// remains.
class Level3hTest : public Stage2LevelTest<Level3h> {
protected:
    void Load(const std::string& mode = "normal") { Play("SceneLevel3h", mode); }
    // No clouds at all, so a table starts from nothing.
    void ClearClouds() {
        for (auto& c : level->clouds)
            if (c) ObjectPool::Recycle(c->gameObject());
        // Emptied only after the loop, because the list is what leads to the objects that go back
        // to the pool.
        level->clouds.clear();
    }
    // Puts a cloud at an exact x, with 1 as its resting height, bypassing the random choice of
    // place. It joins level->clouds by hand, since Has, Xs and ClearClouds look nowhere else.
    CloudPlatform* CloudAt(float x) {
        GameObject* go = ObjectPool::Spawn(level->CloudPlatformPrefab, &*level->containerCloud);
        auto* cloud = go->GetComponent<CloudPlatform>();
        cloud->Show(x, 1);
        level->clouds.push_back(Ref<CloudPlatform>(cloud));
        return cloud;
    }
    // Gives positions in list order, so comparing two results also compares the order of the
    // clouds.
    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (auto& c : level->clouds) xs.push_back(c->transform().position().x);
        return xs;
    }
    // Compares by object and not by position, so another cloud formed at the same place does not
    // count as this one.
    bool Has(const CloudPlatform* cloud) const {
        for (auto& c : level->clouds)
            if (c.get() == cloud) return true;
        return false;
    }
};

TEST_F(Level3hTest, TheBackgroundFollowsTheCameraOnItsParallaxLine) {
    Load();
    // The line runs from (-94, -64) to (150, 120) and is held at its ends beyond them. Camera -33
    // is 61 of 244 along, a quarter, so the background is a quarter of 184 past -64, which is -18.
    struct Row {
        float camera, background;
    } rows[] = {{-94, -64}, {150, 120}, {28, 28}, {-33, -18}, {-500, -64}, {400, 120}};
    for (const Row& r : rows) EXPECT_NEAR(level->ParallaxX(r.camera), r.background, 1e-4f) << r.camera;
    // in the scene, each frame, with the height kept from creation
    const float y = level->backgroundPosition.y;
    Frames(1, kDt);
    EXPECT_NEAR(level->background->position().x, level->ParallaxX(level->camera->transform().position().x), 1e-3f);
    EXPECT_FLOAT_EQ(level->background->position().y, y);
}

TEST_F(Level3hTest, CloudsFormAheadInTheFacingDirectionInsideTheWalkAndApart) {
    Load();
    // The window reaches from 0.5 behind the position to 5.5 ahead, mirrored when facing left: -70
    // gives -75.5 to -69.5. The ends of the walk cut it short: 130 stops at 132.5 instead of
    // 135.5, and -78 starts at -76 instead of -78.5.
    struct Row {
        float p;
        bool right;
        float lo, hi;  // where the clouds may stand
    } rows[] = {{0, true, -0.5f, 5.5f}, {0, false, -5.5f, 0.5f}, {130, true, 129.5f, 132.5f}, {-78, true, -76, -72.5f},
                {-70, false, -75.5f, -69.5f}};
    for (const Row& r : rows) {
        ClearClouds();
        Random::InitState(7);
        level->UpdateClouds(r.p, r.right);
        const std::vector<float> xs = Xs();
        EXPECT_GE(xs.size(), 1u) << r.p;
        EXPECT_LE(xs.size(), 5u);
        for (size_t i = 0; i < xs.size(); ++i) {
            EXPECT_GE(xs[i], r.lo) << r.p;
            EXPECT_LE(xs[i], r.hi) << r.p;
            EXPECT_GT(xs[i], -76.f);
            EXPECT_LT(xs[i], 132.5f);
            for (size_t j = 0; j < i; ++j) EXPECT_GT(std::fabs(xs[i] - xs[j]), 1.5f) << "apart within one frame";
        }
        // the same seed, the same clouds
        ClearClouds();
        // The list is emptied and the seed set again, both being needed for a true repeat: clouds
        // left standing would reject tries near them.
        Random::InitState(7);
        level->UpdateClouds(r.p, r.right);
        EXPECT_EQ(Xs(), xs);
    }
    // facing right at 132.5 and beyond nothing forms
    ClearClouds();
    // Forming is a matter of chance, so one call without a cloud would prove little; hence the
    // many calls.
    for (int i = 0; i < 60; ++i) level->UpdateClouds(133, true);
    for (float x : Xs()) EXPECT_LT(x, 132.5f);
}

TEST_F(Level3hTest, ATryExactlyAtTheSpacingFromACloudIsRejected) {
    Load();
    ClearClouds();
    // 10, 11.5 and 8.5 are exact as floats, so the distance is exactly 1.5 and the test really
    // meets the limit, which counts as near.
    CloudAt(10);
    EXPECT_TRUE(level->IsNearAnyClouds(11.5f, 1.5f));
    EXPECT_TRUE(level->IsNearAnyClouds(8.5f, 1.5f));
    EXPECT_FALSE(level->IsNearAnyClouds(11.51f, 1.5f));
    EXPECT_FALSE(level->IsNearAnyClouds(8.49f, 1.5f));
}

TEST_F(Level3hTest, CloudsBehindVanishByHowFarBehindTheyAre) {
    Load();
    // 6.5 behind: gone on the next frame; turning round puts the clouds ahead behind
    struct Row {
        // Behind depends on the facing: looking left from 0, a cloud at 6.5 is 6.5 behind, and
        // from 2 one at 10 is 8 behind.
        float cloud, p;
        bool right;
    } gone[] = {{0, 6.5f, true}, {6.5f, 0, false}, {10, 2, false}};
    for (const Row& r : gone) {
        ClearClouds();
        CloudPlatform* c = CloudAt(r.cloud);
        level->UpdateClouds(r.p, r.right);
        EXPECT_FALSE(Has(c)) << r.cloud << " from " << r.p;
    }
    // 2.5 behind never vanishes, nor does a cloud ahead
    ClearClouds();
    CloudPlatform* near = CloudAt(0);
    CloudPlatform* ahead = CloudAt(4);
    Random::InitState(3);
    // With a chance of vanishing in each call, 2000 calls would almost surely remove a cloud that
    // had even a small one.
    for (int i = 0; i < 2000; ++i) level->UpdateClouds(2.5f, true);
    EXPECT_TRUE(Has(near));
    EXPECT_TRUE(Has(ahead));
    // 4 behind: one in 75 a frame, so about 75 frames on average
    Random::InitState(11);
    double frames = 0;
    // A chance of 1 in 75 spreads single results by about 75 frames. Averaging 400 trials brings
    // that down to about 3.7, so the tolerance of 12 leaves room for more than three such
    // deviations.
    const int trials = 400;
    for (int t = 0; t < trials; ++t) {
        ClearClouds();
        CloudPlatform* c = CloudAt(0);
        int n = 0;
        // The cap of 5000 ends the loop even if the cloud never vanishes; the average would then
        // miss its range and the test fail.
        while (Has(c) && n < 5000) {
            level->UpdateClouds(4, true);
            ++n;
        }
        frames += n;
    }
    EXPECT_NEAR(frames / trials, 75, 12);
}

TEST_F(Level3hTest, ACloudRisesIntoPlaceAndDispersesBackToThePool) {
    Load();
    ClearClouds();
    CloudPlatform* cloud = CloudAt(20);
    GameObject* go = cloud->gameObject();
    ASSERT_TRUE(cloud->particle);
    // No frame has run since Show, so the puff, the low start and the stored resting height are
    // all set by the call itself.
    EXPECT_EQ(cloud->particle->emittedCount(), 30) << "a puff as it forms";
    EXPECT_NEAR(go->transform().position().y, -1, 1e-4f) << "it starts two below";
    EXPECT_FLOAT_EQ(cloud->positionY, 1.f);
    Seconds(1.6);
    EXPECT_NEAR(go->transform().position().y, 1, 1e-3f);
    EXPECT_NEAR(go->transform().position().x, 20, 1e-4f);
    Animator* animator = go->GetComponentInChildren<Animator>(true);
    Collider2D* solid = go->GetComponent<Collider2D>();
    EXPECT_TRUE(solid->enabled());

    cloud->Hide();
    EXPECT_TRUE(animator->GetBool("disperse"));
    EXPECT_FALSE(solid->enabled()) << "a dispersing cloud holds nobody";
    // Checked on both sides of the 15 s: still out at 14.5 s, returned by 15.5 s.
    Seconds(14.5);
    EXPECT_TRUE(ObjectPool::IsSpawned(go));
    Seconds(1);
    EXPECT_FALSE(ObjectPool::IsSpawned(go)) << "back in the pool after 15 s";

    // shown again before its dispersal ends, it stays
    go = ObjectPool::Spawn(level->CloudPlatformPrefab, &*level->containerCloud);
    cloud = go->GetComponent<CloudPlatform>();
    cloud->Show(30, 1);
    cloud->Hide();
    Seconds(5);
    cloud->Show(30, 1);
    EXPECT_FALSE(animator->GetBool("disperse") && go->GetComponentInChildren<Animator>(true)->GetBool("disperse"));
    EXPECT_TRUE(go->GetComponent<Collider2D>()->enabled());
    // 5 s and 12 s make 17 s since Hide, past the 15 s at which the first cloud went back, so the
    // second Show must have cancelled that return.
    Seconds(12);
    EXPECT_TRUE(ObjectPool::IsSpawned(go));
}

TEST_F(Level3hTest, TheMonumentalStretchIsNotUndoneByADeath) {
    Load();
    EXPECT_FLOAT_EQ(level->camera->cameraZoom(), 8.1f);
    EXPECT_FALSE(level->isStopMusicOnDestroy);
    // Cleared here so that the music counted below is only what follows the sensor.
    traces.clear();
    level->SensorStartMonumentalTouched();
    EXPECT_TRUE(boy->isMuted);
    EXPECT_FALSE(boy->JumpEnabled);
    EXPECT_TRUE(level->camera->isCinematicMode);
    EXPECT_EQ(level->songTitle->transform().position(), level->songTitlePosition);
    EXPECT_EQ(Count("music", "clip", "song_s3h_clouds"), 1);
    // Long enough for the zoom to finish its move from 8.1 to 18, so the value after the respawn
    // can't be mistaken for one still on its way.
    Seconds(5.2);
    EXPECT_NEAR(level->camera->cameraZoom(), 18.f, 1e-3f);
    DieAndRespawn();
    EXPECT_FLOAT_EQ(level->camera->cameraZoom(), 8.1f) << "only the zoom is pinned again";
    EXPECT_TRUE(boy->isMuted);
    EXPECT_FALSE(boy->JumpEnabled);
    EXPECT_FALSE(level->warpPortal->activeSelf());
}

TEST_F(Level3hTest, TheFirstReaperWalksOffAheadAndStays) {
    Load();
    boy->transform().SetPosition(Vector3{-88, 1.05f, 0});
    Seconds(0.2);
    level->SensorCutsceneGrim1Triggered();
    Seconds(2);
    EXPECT_FALSE(CanMove());
    // B is pressed only for the conversation; the following 4 s run without it, while the reaper
    // walks off and control returns.
    SecondsWithB(3);
    Seconds(4);
    EXPECT_TRUE(CanMove());
    // 15 to the right of the -88 where the boy was set down.
    EXPECT_NEAR(level->grimReaper->transform().position().x, -73, 1e-3f);
    EXPECT_EQ(level->grimReaper->transform().localScale, (Vector3{1, 1, 1}));
    EXPECT_EQ(level->camera->fixedLookAhead, Vector3{});
    EXPECT_FALSE(level->camera->isCinematicMode);
}

TEST_F(Level3hTest, ASpeedRunLeavesOutTheFirstTwoReaperScenes) {
    Load("speedrun");
    level->SensorCutsceneGrim1Triggered();
    level->SensorCutsceneGrim2Triggered();
    // In a normal run the boy is still held 2 s after the first sensor, as the test above shows,
    // so being free to move here means no scene took hold.
    Seconds(2);
    EXPECT_TRUE(CanMove());
    EXPECT_EQ(Count("cutscene", "state", "started"), 0);
    EXPECT_FALSE(MemoUnlocked(Level3h::kMemo1));
}

}  // namespace
