// Scenery that reacts to the player: fades, flips, hides, animates, falls and shakes.
#include <string>
#include <vector>

#include "hazards/AnimateOnPlayerHit.hpp"
#include "hazards/FadeOnPlayerBehindBehaviour.hpp"
#include "hazards/FallingPlatform.hpp"
#include "hazards/FlipOnPlayerBehaviour.hpp"
#include "hazards/GoodMemoryObject.hpp"
#include "hazards/HideOnEzModeBehaviour.hpp"
#include "hazards/HideOnFarFromPlayerBehaviour.hpp"
#include "hazards/ShakingCameraBehaviour.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "tests/support/HazardScene.hpp"

namespace {

using SceneryBehaviours = HazardScene;

// The exit arrives 0.2 s in, before the alpha has reached 0.5, so the fade back has to take over
// from a fade still under way. The second entry is left to run for 0.4 s and settles at exactly
// 0.5, the lowest alpha a hidden player causes.
TEST_F(SceneryBehaviours, AFadingPieceEndsOpaqueAfterAQuickPassAndAfterARespawn) {
    VovivCharacter* boy = MakeBoy();
    GameObject* piece = GameObject::Create("Rock");
    auto* sprite = piece->AddComponent<SpriteRenderer>();
    auto* fade = piece->AddComponent<FadeOnPlayerBehindBehaviour>();
    GameObject* other = GameObject::Create("Crate");
    auto* crate = other->AddComponent<BoxCollider2D>();
    Frames(1);
    EXPECT_FLOAT_EQ(sprite->color.a, 1);

    fade->OnTriggerEnter2D(crate);  // not the player
    Frames(30);
    EXPECT_FLOAT_EQ(sprite->color.a, 1);

    fade->OnTriggerEnter2D(ColliderOf(boy));
    Frames(10, 0.02);  // 0.2 s: on the way down
    EXPECT_GT(sprite->color.a, 0.5f);
    EXPECT_LT(sprite->color.a, 1.f);
    fade->OnTriggerExit2D(ColliderOf(boy));
    Frames(20, 0.02);
    EXPECT_FLOAT_EQ(sprite->color.a, 1) << "in and out within 0.3 s ends opaque";

    fade->OnTriggerEnter2D(ColliderOf(boy));
    Frames(20, 0.02);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.5f);
    // No exit is sent before the respawn, so the respawn alone must undo the fade. Two frames are
    // 0.04 s, far less than a fade needs, so the piece has to return at once. Both arguments are
    // null, so the handler must not depend on them.
    fade->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    Frames(2, 0.02);
    EXPECT_FLOAT_EQ(sprite->color.a, 1);
}

TEST_F(SceneryBehaviours, AFigureFlipsByTheSignOfItsScaleSoAMirroredOneNeverTurns) {
    VovivCharacter* boy = MakeBoy();
    for (float authored : {2.f, -2.f}) {
        SCOPED_TRACE(authored);
        GameObject* owl = GameObject::Create("Owl");
        owl->transform().localScale = {authored, 3, 1};
        owl->AddComponent<FlipOnPlayerBehaviour>();
        std::vector<float> seen;
        // The player reaches 0 coming from the right, where the scale was -2. Reading 2 there
        // shows that the owl turned back, and did not just keep its last side.
        for (float px : {-5.f, 5.f, 0.f, 5.f, -5.f}) {
            boy->transform().SetPosition({px, 0, 0});
            Frames(1);
            seen.push_back(owl->transform().localScale.x);
            EXPECT_FLOAT_EQ(owl->transform().localScale.y, 3);
        }
        if (authored > 0)
            EXPECT_EQ(seen, (std::vector<float>{2, -2, 2, -2, 2})) << "level with it counts as the left";
        else
            EXPECT_EQ(seen, (std::vector<float>(5, -2.f)));
        Destroy(owl);
        Frames(1);
    }
}

TEST_F(SceneryBehaviours, AGoldfishOnlyObjectIsOffFromTheStartOfAGoldfishRun) {
    // The mode is set before the sign exists, because the behaviour has decided by the end of its
    // first frame. Normal comes last, so the global does not stay on GoldFish after the loop.
    for (StoryModeType run : {StoryModeType::GoldFish, StoryModeType::Normal}) {
        Globals::storyModeType = run;
        GameObject* sign = GameObject::Create("Sign");
        sign->AddComponent<HideOnEzModeBehaviour>();
        Frames(1);
        EXPECT_EQ(sign->activeSelf(), run != StoryModeType::GoldFish);
    }
}

TEST_F(SceneryBehaviours, FarScenerySwitchesOffAtItsDistancesAndStaysOff) {
    VovivCharacter* boy = MakeBoy();
    struct Case {
        Vector3 player;
        bool stays;
    };
    // The pairs pin the limits: 13.59 stays and 13.6 goes, 9.39 stays and 9.4 goes, in either
    // direction. The last case is about 15.8 units away in a straight line yet stays, so each axis
    // is measured on its own.
    const Case cases[] = {{{13.59f, 0, 0}, true}, {{13.6f, 0, 0}, false}, {{-13.6f, 0, 0}, false},
                          {{0, 9.39f, 0}, true},  {{0, -9.4f, 0}, false}, {{13, 9, 0}, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.player.x << "," << k.player.y);
        boy->transform().SetPosition(k.player);
        // Each case needs a new tree, since one that has switched off does not come back. The
        // player is placed first so that the tree's first frame already sees the distance under
        // test.
        GameObject* tree = GameObject::Create("Tree");
        tree->AddComponent<HideOnFarFromPlayerBehaviour>();
        Frames(1);
        EXPECT_EQ(tree->activeSelf(), k.stays);
        // The player now stands where the tree is, so only the earlier switch-off can keep it
        // inactive.
        boy->transform().SetPosition({0, 0, 0});
        Frames(1);
        EXPECT_EQ(tree->activeSelf(), k.stays) << "not back on";
        Destroy(tree);
        Frames(1);
    }
}

TEST_F(SceneryBehaviours, TouchAnimationsFollowThePlayersContact) {
    VovivCharacter* boy = MakeBoy();
    GameObject* bush = GameObject::Create("Bush");
    GameObject* art = Child(bush, "Art");
    art->AddComponent<SpriteRenderer>();
    // The animator sits on the child while the behaviour sits on the parent. The check after the
    // first frame shows that it finds the child's animator without being given one.
    auto* animator = art->AddComponent<Animator>();
    ASSERT_TRUE(animator->SetController("animators/HitProp.json"));
    auto* hit = bush->AddComponent<AnimateOnPlayerHit>();

    GameObject* glow = GameObject::Create("Memory");
    auto* memoryAnimator = glow->AddComponent<Animator>();
    ASSERT_TRUE(memoryAnimator->SetController("animators/GoodMemory.json"));
    auto* memory = glow->AddComponent<GoodMemoryObject>();
    memory->sfxHit = AudioClip::Find("sfx_good_memory");
    Frames(1);
    ASSERT_EQ(hit->animator.get(), animator);

    // The handlers are called directly and no frame runs before the checks, so the parameters must
    // be set inside the handlers themselves. Only the memory has a sound, hence the single entry
    // in the list of sounds.
    hit->OnTriggerEnter2D(ColliderOf(boy));
    memory->OnTriggerEnter2D(ColliderOf(boy));
    EXPECT_TRUE(animator->GetBool("isHit"));
    EXPECT_EQ(memoryAnimator->GetInteger("state"), 1);
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"sfx_good_memory"}));
    hit->OnTriggerExit2D(ColliderOf(boy));
    memory->OnTriggerExit2D(ColliderOf(boy));
    EXPECT_FALSE(animator->GetBool("isHit"));
    EXPECT_EQ(memoryAnimator->GetInteger("state"), 2);
}

class FallingPlatforms : public HazardScene {
protected:
    // The root stays inactive while it is put together, so that the platform is assigned before
    // the component wakes. Waking records the starting height: _initialY is already 2 before any
    // frame has run.
    FallingPlatform* MakePlatform() {
        GameObject* root = GameObject::Create("Bridge");
        root->SetActive(false);
        GameObject* plank = Child(root, "Plank");
        plank->transform().localPosition = {1, 2, 0};
        auto* falling = root->AddComponent<FallingPlatform>();
        falling->platform = plank;
        root->SetActive(true);
        return falling;
    }
    float Y(FallingPlatform* f) { return f->platform->transform().localPosition.y; }
};

TEST_F(FallingPlatforms, ASensorMessageDropsItThirtyUnitsEasingOutAndEachMessageAddsADrop) {
    ShakeRecorder* camera = MakeCamera();
    FallingPlatform* falling = MakePlatform();
    falling->SFX = "sfx_bridge_falling";
    falling->SFXClip = AudioClip::Find("sfx_platform_fall");
    EXPECT_FLOAT_EQ(falling->_initialY, 2);
    Frames(1);

    // The message goes by name, as a sensor sends it, so renaming the handler or leaving it
    // unbound would fail here. Later drops call the method directly.
    falling->gameObject()->SendMessage("SensorTriggered");
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"sfx_bridge_falling", "sfx_platform_fall"}));
    ASSERT_EQ(camera->shakes.size(), 1u);
    EXPECT_EQ(camera->shakes[0], (Vector3{0.03f, 0.4f, 1}));
    // 75 frames of 0.02 s are 1.5 s of a 3 s drop. Easing out gives 1 - (1 - 0.5)^2 = 0.75 of the
    // 30 units, which is 22.5.
    Frames(75, 0.02);  // half its time: three quarters of the way
    EXPECT_NEAR(Y(falling), 2 - 22.5f, 0.5f);  // linear would be 15 down
    Frames(80, 0.02);
    EXPECT_NEAR(Y(falling), -28, 1e-3);
    EXPECT_FLOAT_EQ(falling->platform->transform().localPosition.x, 1);

    // Two calls in the same frame take it from -28 to -88, so the second adds its 30 units and
    // does not replace the first. 160 frames are 3.2 s, enough for one drop's time but not two, so
    // both must run side by side.
    falling->SensorTriggered();
    falling->SensorTriggered();
    Frames(160, 0.02);
    EXPECT_NEAR(Y(falling), -88, 1e-3);
}

TEST_F(FallingPlatforms, ARespawnStopsTheDropAndPutsItBack) {
    FallingPlatform* falling = MakePlatform();
    Frames(1);
    falling->SensorTriggered();
    // After 0.6 s the platform is well below zero but far from done, so the respawn meets a drop
    // in progress. Its height is then checked before any frame runs, and again 1.2 s later, when a
    // drop still running would have moved it.
    Frames(30, 0.02);
    ASSERT_LT(Y(falling), 0);
    falling->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    EXPECT_FLOAT_EQ(Y(falling), 2);
    Frames(60, 0.02);
    EXPECT_FLOAT_EQ(Y(falling), 2) << "the drop was stopped";
    EXPECT_TRUE(falling->gameObject()->activeSelf());
}

TEST_F(SceneryBehaviours, AnAnimationShakesTheCameraOnlyWithBothValuesAboveZero) {
    ShakeRecorder* camera = MakeCamera();
    struct Case {
        float intensity, duration;
        size_t shakes;
    };
    // A zero intensity and a negative duration each stop the shake on their own, with the other
    // value valid.
    for (Case k : {Case{0.1f, 0.5f, 1}, Case{0, 0.5f, 0}, Case{0.1f, -1, 0}}) {
        camera->shakes.clear();
        auto* rock = GameObject::Create("Rock")->AddComponent<ShakingCameraBehaviour>();
        rock->intensity = k.intensity;
        rock->duration = k.duration;
        Frames(1);
        rock->gameObject()->SendMessage("ShakeCamera");
        // This has to be an ASSERT, because the next check reads the first shake and would index
        // an empty vector if none was recorded.
        ASSERT_EQ(camera->shakes.size(), k.shakes);
        if (k.shakes) {
            EXPECT_EQ(camera->shakes[0], (Vector3{0.1f, 0.5f, 1}));
        }
    }
}

}  // namespace
