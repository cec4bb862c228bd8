// The zombie lift: doors that follow the boy's distance, a zombie that faces him, and the
// doors taken over by a script.
#include <gtest/gtest.h>

#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "stages/stage1-3/LiftZombie.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// Checks the lift's two calculations as plain functions, then the running component on objects
// built by hand, without a scene. The boy's distance becomes an opening ratio, the ratio moves the
// doors apart along local x, and his side sets the sign of the zombie's x scale. Turning off
// isAutomatic hands the doors to Open and Close, while the facing goes on following the boy.
TEST(LiftZombieTables, DoorOpeningByDistanceAndTheStepWithEqualLimits) {
    struct Case { float d; float door; };
    // At 7 the ratio is (10 - 7) / (10 - 4) = 0.5, and half of the 1.6 travel is 0.8.
    for (Case c : {Case{3, 1.6f}, Case{4, 1.6f}, Case{7, 0.8f}, Case{10, 0}, Case{12, 0}}) {
        SCOPED_TRACE(c.d);
        EXPECT_NEAR(LiftZombie::OpenRatio(c.d, 4, 10) * 1.6f, c.door, 1e-5f);
    }
    // equal limits: open at or within the limit, closed beyond, never a division by zero
    EXPECT_EQ(LiftZombie::OpenRatio(5, 5, 5), 1.f);
    EXPECT_EQ(LiftZombie::OpenRatio(2, 5, 5), 1.f);
    EXPECT_EQ(LiftZombie::OpenRatio(5.5f, 5, 5), 0.f);
}

TEST(LiftZombieTables, TheZombieFacesTheBoy) {
    struct Case { float playerX; float scaleX; float expected; };
    // Only the side matters, not the present sign: a boy to the right gives -1, one to the left or
    // level with the zombie gives 1.
    for (Case c : {Case{3, 1, -1}, Case{-3, -1, 1}, Case{0, -1, 1}, Case{0, 1, 1}, Case{3, -1, -1}, Case{-3, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.playerX << " " << c.scaleX);
        EXPECT_EQ(LiftZombie::FacingScale(c.playerX, 0, c.scaleX), c.expected);
    }
}

class LiftZombieRun : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* lift = GameObject::Create("Lift");
        auto make = [&](const char* name) {
            GameObject* go = GameObject::Create(name);
            // The doors are children of the lift, so their local x is the offset from it that the
            // test reads.
            go->transform().SetParent(&lift->transform());
            return go;
        };
        left = make("leftDoor");
        right = make("rightDoor");
        zombie = make("zombie");
        boy = GameObject::Create("Boy");
        liftZombie = lift->AddComponent<LiftZombie>();
        liftZombie->leftDoor = left;
        liftZombie->rightDoor = right;
        liftZombie->zombie = zombie;
    }
    // The lift reads the player only through its transform.
    void Place(float x) { boy->transform().SetPosition({x, 0, 0}); }
    GameObject *left = nullptr, *right = nullptr, *zombie = nullptr, *boy = nullptr;
    LiftZombie* liftZombie = nullptr;
};

TEST_F(LiftZombieRun, ScriptedDoorsIgnoreTheDistanceAndTheZombieStillTurns) {
    liftZombie->player = boy->AddComponent<VovivCharacter>();
    Frames(1, 0.02);
    // Set again so that the lift holds this boy whatever the first frame did to the field.
    liftZombie->player = boy->GetComponent<VovivCharacter>();
    Place(7);
    Frames(2, 0.02);
    EXPECT_NEAR(left->transform().localPosition.x, -0.8f, 1e-4f);
    EXPECT_NEAR(right->transform().localPosition.x, 0.8f, 1e-4f);
    EXPECT_EQ(zombie->transform().localScale.x, -1.f);

    liftZombie->isAutomatic = false;
    liftZombie->Open();
    Frames(30, 0.02);
    EXPECT_NEAR(left->transform().localPosition.x, -1.6f, 1e-3f);
    EXPECT_NEAR(right->transform().localPosition.x, 1.6f, 1e-3f);
    // At 20 the distance rule would shut the doors, so staying open shows that it is off.
    Place(20);
    Frames(5, 0.02);
    EXPECT_NEAR(right->transform().localPosition.x, 1.6f, 1e-3f) << "the distance no longer moves the doors";

    liftZombie->Close();
    // At 2 away the distance rule would hold the doors fully open, so their closing comes from the
    // script. The boy is also on the left now, which has to turn the zombie.
    Place(-2);
    Frames(30, 0.02);
    EXPECT_NEAR(left->transform().localPosition.x, 0.f, 1e-3f);
    EXPECT_NEAR(right->transform().localPosition.x, 0.f, 1e-3f);
    EXPECT_EQ(zombie->transform().localScale.x, 1.f) << "facing follows the boy after the take-over";
}

}  // namespace
