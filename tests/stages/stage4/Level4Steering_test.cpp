// Desktop steering of the floating stage: keys and stick reach the level's SetAxis and SetDash
// through the adapter, which keeps out of the way of the touch controls when the keys rest;
// the floating boy has no gravity and carries his puppet, trail and checkpoint effects.
#include <gtest/gtest.h>

#include "gameplay/VovivCharacter.hpp"
#include "gameplay/VovivFloating.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Template.hpp"
#include "platform/render/TrailRenderer.hpp"
#include "stages/stage4/Level4.hpp"
#include "stages/stage4/Level4Steering.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

class Level4SteeringTest : public EngineTest {
protected:
    Level4* level = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        GameObject* go = GameObject::Create("Level");
        go->SetActive(false);
        level = go->AddComponent<Level4>();
        go->SetActive(true);
        // The adapter alone runs frames; the level is only its target here.
        go->SetActive(false);
        GameObject::Create("Steering")->AddComponent<Level4Steering>()->level = Ref<Level4>(level);
    }
};

TEST_F(Level4SteeringTest, KeysAndStickSteerAndARestingKeyboardLeavesTheAxesToTouch) {
    Input::SetKey(KeyCode::RightArrow, true);
    Input::SetKey(KeyCode::W, true);
    Frames(1);
    EXPECT_EQ(level->_axisHorizontal, 1);
    EXPECT_EQ(level->_axisVertical, 1);

    Input::SetKey(KeyCode::RightArrow, false);
    Input::SetKey(KeyCode::W, false);
    Input::SetStickAxis("Horizontal", -0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(level->_axisHorizontal, -0.5f) << "the gamepad's stick";
    EXPECT_EQ(level->_axisVertical, 0);

    Input::SetStickAxis("Horizontal", 0);
    Frames(1);
    EXPECT_EQ(level->_axisHorizontal, 0) << "letting go sends one zero";
    level->SetAxis(0.3f, -0.7f);  // the touch stick
    Frames(3);
    EXPECT_FLOAT_EQ(level->_axisHorizontal, 0.3f);
    EXPECT_FLOAT_EQ(level->_axisVertical, -0.7f);
}

TEST_F(Level4SteeringTest, LeftShiftOrTheJumpKeyDashesForOneFrameAPress) {
    for (KeyCode key : {KeyCode::LeftShift, KeyCode::J}) {
        Input::SetKey(key, true);
        Frames(1);
        EXPECT_TRUE(level->_isDash) << KeyName(key);
        Frames(1);
        EXPECT_FALSE(level->_isDash) << KeyName(key) << " held does not dash again";
        Input::SetKey(key, false);
        Frames(1);
    }
    level->SetDash(true);  // the touch button, held
    Frames(2);
    EXPECT_TRUE(level->_isDash);
}

TEST_F(Level4SteeringTest, TheFloatingBoyHangsWithoutGravityWithHisPuppetAndTrail) {
    Template t = Template::Load("templates/VovivFloating.json");
    ASSERT_TRUE(t);
    GameObject* boy = Instantiate(t, Vector3{3, 4, 0});
    ASSERT_TRUE(boy);
    Frames(60);
    EXPECT_NEAR(boy->transform().position().y, 4, 1e-4f);
    auto* character = boy->GetComponent<VovivCharacter>();
    ASSERT_TRUE(character);
    EXPECT_EQ(character->vovivMode, VovivCharacter::VovivMode::Floating);
    auto* puppet = boy->GetComponentInChildren<VovivFloating>(true);
    ASSERT_TRUE(puppet);
    EXPECT_TRUE(puppet->dash);
    EXPECT_TRUE(puppet->checkPointEffect);
    EXPECT_TRUE(puppet->checkPointEffectGoldfish);
    EXPECT_NE(puppet->checkPointEffect.get(), puppet->checkPointEffectGoldfish.get());
    EXPECT_TRUE(boy->GetComponentInChildren<TrailRenderer>(true));
    EXPECT_FALSE(Logged("")) << "the template loads without errors";
}

}  // namespace
