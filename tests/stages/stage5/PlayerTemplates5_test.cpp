// Stage 5's boys as their templates make them: the winged one flaps as often as he likes and
// sinks slowly, his wings hide with him and fade on cue; the walking one has the double jump.
#include <gtest/gtest.h>

#include <algorithm>

#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Template.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

class Stage5TemplateTest : public EngineTest {
protected:
    static constexpr float kDt = 1.f / 60.f;
    VovivCharacter* Spawn(const char* file) {
        GameObject* floor = GameObject::Create("Floor");
        floor->layer = 8;
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider2D>()->size = {40, 1};
        Template t = Template::Load(file);
        EXPECT_TRUE(t) << file;
        GameObject* go = Instantiate(t, Vector3{0, 0.05f, 0});
        EXPECT_TRUE(go);
        Frames(20, kDt);
        return go ? go->GetComponent<VovivCharacter>() : nullptr;
    }
    static float Y(const VovivCharacter* b) { return b->transform().position().y; }
};

TEST_F(Stage5TemplateTest, TheWingedBoyFlapsAgainAndAgainAndSinksSlowly) {
    VovivCharacter* boy = Spawn("templates/VovivStage5Flapping.json");
    ASSERT_TRUE(boy);
    EXPECT_EQ(boy->vovivMode, VovivCharacter::VovivMode::Flappy);
    ASSERT_TRUE(boy->animatorWings && boy->wings);
    ASSERT_TRUE(boy->controller()->IsGrounded());
    // five flaps, each from the air after the first, keep lifting him
    float lastPeak = Y(boy);
    for (int flap = 0; flap < 5; ++flap) {
        boy->JumpStart();
        float peak = Y(boy);
        for (int i = 0; i < 20; ++i) {
            Frames(1, kDt);
            peak = std::max(peak, Y(boy));
        }
        EXPECT_GT(peak, lastPeak + 0.3f) << "flap " << flap;
        lastPeak = peak;
    }
    // gliding down he never falls faster than his capped speed
    float fastest = 0;
    for (int i = 0; i < 60 && !boy->controller()->IsGrounded(); ++i) {
        Frames(1, kDt);
        fastest = std::min(fastest, boy->controller()->Speed.y);
    }
    EXPECT_GE(fastest, -7.01f);
    // the wings hide and show with him, and fade when told
    GameObject* wings = boy->wings->gameObject();
    boy->Hide();
    EXPECT_FALSE(wings->activeSelf() && wings->GetComponent<SpriteRenderer>()->enabled());
    boy->Show();
    EXPECT_TRUE(wings->activeSelf() && wings->GetComponent<SpriteRenderer>()->enabled());
    boy->animatorWings->SetBool("isFading", true);
    Frames(3, kDt);
    EXPECT_TRUE(boy->animatorWings->GetCurrentAnimatorStateInfo().IsName("Fading"));
    EXPECT_TRUE(boy->respawnParticle && !boy->respawnParticle->activeSelf());
}

TEST_F(Stage5TemplateTest, TheWalkingBoyHasTheDoubleJumpAndNoWings) {
    VovivCharacter* boy = Spawn("templates/VovivStage5.json");
    ASSERT_TRUE(boy);
    EXPECT_EQ(boy->vovivMode, VovivCharacter::VovivMode::Normal);
    EXPECT_EQ(boy->NumberOfJumps, 2);
    EXPECT_FALSE(boy->animatorWings);
    EXPECT_TRUE(boy->respawnParticle && !boy->respawnParticle->activeSelf());
}

}  // namespace
