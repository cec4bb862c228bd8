/*
 * Checks that a component's Awake can already find the rest of the scene being loaded, by name, by
 * path and by tag. The scene file creates the component, whose Awake stores what it found for the
 * test to read after LoadNow.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneManager.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {
// What a creation step sees of the scene being loaded.
class TestFinderInAwake : public Component {
    VOVIV_COMPONENT(TestFinderInAwake, Component)
public:
    // Static because the loader owns the instance. Each flag starts at the opposite of its
    // expected value, so an Awake that never ran fails the test.
    static inline bool laterFound = false, childFound = false, tagFound = false, hiddenFound = true;
    void Awake() override {
        laterFound = GameObject::Find("Later") != nullptr;
        childFound = GameObject::Find("Later/Child") != nullptr;
        tagFound = GameObject::FindWithTag("LevelBounds") != nullptr;
        hiddenFound = GameObject::Find("Hidden") != nullptr;
    }
};
REGISTER_COMPONENT(TestFinderInAwake);
}  // namespace

using CoreSceneCreation = EngineTest;

TEST_F(CoreSceneCreation, CreationStepsSeeTheWholeLoadedScene) {
    UseFixtureContent();
    std::string error;
    ASSERT_TRUE(SceneManager::LoadNow("TestFindsInCreation", &error)) << error;
    EXPECT_TRUE(TestFinderInAwake::laterFound);
    EXPECT_TRUE(TestFinderInAwake::childFound);
    EXPECT_TRUE(TestFinderInAwake::tagFound);
    EXPECT_FALSE(TestFinderInAwake::hiddenFound);  // inactive objects stay out of active finds
}
