// The letter ring: the text it spells, where its slots rest, the flights, and its slots going
// back to the pool.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hazards/ArcObstaclePath.hpp"
#include "hazards/Obstacle.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "screens/SceneTest.hpp"
#include "stages/set-pieces/Alphabet.hpp"
#include "stages/set-pieces/AlphabetCircle.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// Builds a ring of pooled letter slots and checks its text, slot positions, flights and pool
// counts. SetUp gives the ring its prefab, which has to be there before Init or UpdateItems makes
// slots. Init sets the text, UpdateItems fits the slot list to numAlphabet, and UpdateView places
// the slots by rotationDegree and radius. Some tests call these directly and read the result
// without a frame; others let frames run the ring's own update. Shown and Text turn the active
// objects of the slots back into a string, so one comparison covers both content and order.
class AlphabetCircleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ring = GameObject::Create("Ring")->AddComponent<AlphabetCircle>();
        ring->alphabetPrefab = Template::Load("templates/Alphabet/Alphabet.json");
        ASSERT_TRUE(ring->alphabetPrefab);
    }
    // The character a slot shows: its active letter, '.' for the dot, '?' for neither or both.
    static char Shown(const Alphabet& a) {
        // Zero means nothing found yet. A second active object turns the result into '?', and a
        // third leaves it there, so a slot showing two things cannot pass for a letter.
        char shown = 0;
        for (size_t j = 0; j < a.alphabets.size(); ++j)
            if (a.alphabets[j]->activeSelf()) shown = shown ? '?' : static_cast<char>('A' + j);
        if (a.dot->activeSelf()) shown = shown ? '?' : '.';
        return shown ? shown : '?';
    }
    std::string Text() const {
        std::string s;
        for (auto& a : ring->alphabets) s += Shown(*a);
        return s;
    }
    AlphabetCircle* ring = nullptr;
};

TEST_F(AlphabetCircleTest, InitSpellsTheTextWithADotAfterEachCharacter) {
    ring->Init("ABC");
    // Two slots a character: three letters make six.
    EXPECT_EQ(ring->numAlphabet, 6);
    EXPECT_EQ(Text(), "A.B.C.");
    ring->Init("a Z!");  // lower case, a blank and a mark show a dot
    // Four characters give eight slots. Three of the pairs show two dots and the third pair shows
    // Z and its dot, so Z stands at index 4.
    EXPECT_EQ(Text(), "....Z...");
    for (auto& a : ring->alphabets) EXPECT_EQ(a->transform().parent(), &ring->transform());
}

TEST_F(AlphabetCircleTest, SurplusSlotsGoBackToThePoolAndComeOutAgain) {
    ring->Init("ABCD");
    ASSERT_EQ(ring->alphabets.size(), 8u);
    GameObject* last = ring->alphabets.back()->gameObject();
    ring->Init("AB");
    EXPECT_EQ(ring->alphabets.size(), 4u);
    // Eight slots less the four still needed leaves four in the pool. The later "ABC" needs six,
    // so two come out again and two stay.
    EXPECT_EQ(ObjectPool::CountPooled(ring->alphabetPrefab), 4);
    EXPECT_FALSE(ObjectPool::IsSpawned(last));
    Frames(1);  // a destroyed slot would be gone after the frame's deferred destroys
    ring->Init("ABC");
    EXPECT_EQ(ObjectPool::CountPooled(ring->alphabetPrefab), 2);
    EXPECT_EQ(ObjectPool::CountSpawned(ring->alphabetPrefab), 6);
    EXPECT_EQ(Text(), "A.B.C.");
}

TEST_F(AlphabetCircleTest, ANumberOutsideTheRangeLeavesTheList) {
    ring->Init("AB");
    // Rejected numbers keep the four slots of "AB" instead of clearing or trimming them. 99, tried
    // below, is the largest number accepted here.
    for (int n : {100, 150, -1}) {
        ring->numAlphabet = n;
        ring->UpdateItems();
        EXPECT_EQ(ring->alphabets.size(), 4u) << n;
    }
    ring->numAlphabet = 99;
    ring->UpdateItems();
    EXPECT_EQ(ring->alphabets.size(), 99u);
}

TEST_F(AlphabetCircleTest, SlotsRestAroundTheRingClockwiseFromTheTop) {
    // Eight slots stand 45 degrees apart, so slot 2 is a quarter turn clockwise from the top, at
    // (10, 0). A rotation of 90 turns the ring the other way: slot 0 goes to (-10, 0) and slot 2
    // comes to the top.
    ring->numAlphabet = 8;
    ring->UpdateItems();
    struct Case {
        float rotation;
        int slot;
        float x, y, z;
    } cases[] = {
        {0, 0, 0, 10, 0}, {0, 2, 10, 0, -90}, {0, 4, 0, -10, -180}, {0, 6, -10, 0, 90}, {90, 0, -10, 0, 90},
        {90, 2, 0, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " slot " << c.slot);
        ring->rotationDegree = c.rotation;
        // No frame runs in this test, so the placing has to be asked for.
        ring->UpdateView();
        const Transform& t = ring->alphabets[c.slot]->transform();
        EXPECT_NEAR(t.localPosition.value().x, c.x, 1e-4);
        EXPECT_NEAR(t.localPosition.value().y, c.y, 1e-4);
        // The remainder compares angles modulo 360, so 270 counts as -90 and 180 as -180.
        EXPECT_NEAR(std::remainder(t.localEulerAngles.value().z - c.z, 360.f), 0, 1e-3);
    }
}

TEST_F(AlphabetCircleTest, TheRingTurnsAndPlacesItsSlotsOnlyWhileNotAnimating) {
    ring->radius = 2;
    ring->angularSpeed = 90;
    ring->Init("AB");
    // One second at 90 degrees a second is a quarter turn, which takes slot 0 from (0, 2) to (-2,
    // 0).
    Frames(60);
    EXPECT_NEAR(ring->rotationDegree, 90, 0.5);
    EXPECT_NEAR(ring->alphabets[0]->transform().localPosition.value().x, -2, 0.05);
    ring->alphabets[1]->isMoving = true;  // a slot in flight keeps its place
    ring->alphabets[1]->transform().localPosition = Vector3(7, 7, 0);
    Frames(1);
    EXPECT_EQ(ring->alphabets[1]->transform().localPosition.value(), Vector3(7, 7, 0));
}

TEST_F(AlphabetCircleTest, AZeroLengthPathEndsTheFlightAtOnce) {
    ring->Init("A");
    Alphabet& a = *ring->alphabets[0];
    ASSERT_TRUE(a.path);
    a.path->UpdatePath();  // both nodes at the slot's origin
    ASSERT_EQ(a.path->distance, 0);
    // The flight has to end within this call, as no frame follows to finish it.
    a.MovingByPath(0);
    EXPECT_FALSE(a.isMoving);
}

TEST_F(AlphabetCircleTest, TheLettersFlyOutOfTheCentreToTheirPlacesThenTurnLethal) {
    ring->radius = 5;
    ring->Init("ABCD");
    ring->StartAnimation();
    EXPECT_TRUE(ring->isAnimating);
    for (auto& a : ring->alphabets) {
        EXPECT_FALSE(a->obstacle->gameObject()->activeSelf());
        EXPECT_EQ(a->transform().localPosition.value(), Vector3(0, 0, 0));
    }
    // at least 5 units at 25 a second, the last launched 0.28 s late
    Frames(10);
    EXPECT_TRUE(ring->isAnimating) << "still flying";
    Frames(60);
    EXPECT_FALSE(ring->isAnimating);
    for (size_t j = 0; j < ring->alphabets.size(); ++j) {
        SCOPED_TRACE(j);
        const Alphabet& a = *ring->alphabets[j];
        EXPECT_FALSE(a.isMoving);
        EXPECT_TRUE(a.obstacle->gameObject()->activeSelf());
        const float deg = ring->AngleOf(static_cast<int>(j)) * 3.14159265f / 180;
        // World position can be compared with the ring's own angles because the ring stands at the
        // origin.
        const Vector3 p = a.alphabetObject->transform().position();
        EXPECT_NEAR(p.x, 5 * std::cos(deg), 1e-3);
        EXPECT_NEAR(p.y, 5 * std::sin(deg), 1e-3);
        EXPECT_NEAR(a.transform().localScale.value().x, 1, 1e-3);
    }
}

TEST_F(AlphabetCircleTest, SwitchFliesTwoLettersToEachOthersPlaces) {
    ring->radius = 4;
    ring->Init("AB");  // slot 0 at the top, slot 2 at the bottom
    ring->UpdateView();
    ring->Switch(0, 2);
    Alphabet& a = *ring->alphabets[0];
    Alphabet& b = *ring->alphabets[2];
    EXPECT_TRUE(a.isMoving && b.isMoving);
    // UpdateView runs after each frame to show that placing the ring does not disturb a flight.
    // The cap of 40 frames keeps a flight that does not end from hanging the test.
    for (int i = 0; i < 40 && (a.isMoving || b.isMoving); ++i) {
        Frames(1);
        ring->UpdateView();
    }
    ASSERT_FALSE(a.isMoving || b.isMoving);
    EXPECT_EQ(ring->alphabets[0].get(), &a) << "the list keeps its order";
    ring->Switch(0, 9);  // no such slot: nothing flies
    EXPECT_FALSE(a.isMoving);
}

TEST_F(AlphabetCircleTest, TheTestSceneHasItsRingsPlacedEveryFrame) {
    SceneManager::LoadScene("SceneTestAttackingAlphabets");
    Frames(2);
    auto* test = FindObjectOfType<SceneTestAttackingAlphabets>();
    ASSERT_NE(test, nullptr);
    ASSERT_FALSE(test->circles.empty());
    AlphabetCircle* c = test->circles[0].get();
    ASSERT_FALSE(c->alphabets.empty());
    c->isAnimating = true;  // the ring's own hook stops placing; the scene's still does
    c->rotationDegree = 0;
    Frames(1);
    // At rotation 0 the first slot belongs at the top, so its y is the radius and its x is zero.
    EXPECT_NEAR(c->alphabets[0]->transform().localPosition.value().y, c->radius, 1e-3);
    EXPECT_NEAR(c->alphabets[0]->transform().localPosition.value().x, 0, 1e-3);
}

}  // namespace
