// The boy each level of stages 1 to 3 spawns: his jumps, and every full-body overlay his
// animations name, drawn from art and shown in his place while he is hidden.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "gameplay/Level.hpp"
#include "tests/support/LevelSceneFixture.hpp"

namespace {

struct SceneCase {
    const char* scene;
    int jumps;  // at the first spawn
};

// The visible drawing of an overlay instance: the first active sprite under it.
const SpriteRenderer* Drawing(const GameObject* overlay) {
    if (!overlay || !overlay->activeInHierarchy()) return nullptr;
    for (SpriteRenderer* r : overlay->GetComponentsInChildren<SpriteRenderer>())
        if (r->enabled()) return r;
    return nullptr;
}

// "" when the overlay shows a drawing with art, else what is wrong.
std::string Shown(const GameObject* overlay) {
    const SpriteRenderer* r = Drawing(overlay);
    if (!r) return "nothing shown";
    const SpriteArt* art = r->sprite.art();
    if (!art || !art->hasArt()) return "sprite '" + r->sprite.name() + "' has no art";
    return "";
}

class PlayerTemplateTest : public LevelSceneTest<Level>, public ::testing::WithParamInterface<SceneCase> {
protected:
    void Load() { LoadLevel("normal", GetParam().scene); }
    bool BoyShown() const { return boy->spriteRenderer && boy->spriteRenderer->enabled(); }
    void Steps(int n) { Frames(n, Time::fixedDeltaTime()); }
};

TEST_P(PlayerTemplateTest, TheLevelsBoyHasItsStagesJumpsAndEveryOverlay) {
    Load();
    EXPECT_EQ(boy->NumberOfJumps, GetParam().jumps);
    EXPECT_TRUE(boy->vovivRaiseAnimation);
    EXPECT_TRUE(boy->vovivTurnBackAnimation);
    EXPECT_TRUE(boy->vovivCelebrateAnimation);
    EXPECT_TRUE(boy->vovivPowerupAnimation);
    EXPECT_TRUE(boy->vovivWarpedAnimation);
    EXPECT_TRUE(boy->vovivExhaustedAnimation);
}

TEST_P(PlayerTemplateTest, TurnBackWarpAndExhaustionShowADrawingWhileTheBoyIsHidden) {
    Load();
    ASSERT_TRUE(BoyShown()) << "no get-up or cut-scene under way";

    boy->DoTurnBackAnimation();
    Steps(30);
    EXPECT_FALSE(BoyShown());
    EXPECT_EQ(Shown(boy->vovivTurnBackAnimation.get()), "") << "turn back";
    boy->vovivTurnBackAnimation->SetActive(false);

    EXPECT_FLOAT_EQ(boy->DoWarpedAnimation(), 1.5f);
    Steps(30);
    EXPECT_FALSE(BoyShown());
    EXPECT_EQ(Shown(boy->vovivWarpedAnimation.get()), "") << "warp";
    boy->vovivWarpedAnimation->SetActive(false);

    boy->DoExhaustedAnimation();
    Steps(30);
    ASSERT_TRUE(boy->vovivExhaustedAnimation);
    GameObject* exhausted = boy->vovivExhaustedAnimation->gameObject();
    EXPECT_FALSE(BoyShown());
    EXPECT_EQ(Shown(exhausted), "") << "exhausted, staggering";
    const std::string staggering = Drawing(exhausted)->sprite.name();
    Steps(240);
    EXPECT_EQ(Shown(exhausted), "") << "exhausted, down";
    EXPECT_NE(Drawing(exhausted)->sprite.name(), staggering) << "the drop has its own drawing";
}

// The levels whose boy is not getting up at the start; stage 2's boss level gives the boy the double jump the levels around it give him.
INSTANTIATE_TEST_SUITE_P(Levels, PlayerTemplateTest,
                         ::testing::Values(SceneCase{"SceneLevel1a", 1},
                                           SceneCase{"SceneLevel1d", 1}, SceneCase{"SceneLevel2b", 2},
                                           SceneCase{"SceneLevel2c", 2}, SceneCase{"SceneLevel2d", 2},
                                           SceneCase{"SceneLevel2e", 2}, SceneCase{"SceneLevel2f", 2},
                                           SceneCase{"SceneLevel2f2", 2}, SceneCase{"SceneLevel3a", 2},
                                           SceneCase{"SceneLevel3d", 2}, SceneCase{"SceneLevel3b", 2},
                                           SceneCase{"SceneLevel3f", 2}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
