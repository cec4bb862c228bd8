// The rhythmic platform: solid only after a script shows it, its picture following through the
// animator, and the scene errors it survives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Template.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/render/Animator.hpp"
#include "stages/stage1-3/RythmicPlatform.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

class RythmicPlatformTest : public EngineTest {
protected:
    // The platform as scenes place it, from its template.
    RythmicPlatform* FromTemplate(float x = 0) {
        std::string error;
        Template t = Template::Load("templates/RythmicPlatform.json", &error);
        EXPECT_TRUE(error.empty()) << error;
        GameObject* go = Instantiate(t, Vector3{x, 0, 0});
        return go ? go->GetComponent<RythmicPlatform>() : nullptr;
    }
    // Whether a boy falling onto the platform's top would land on it.
    static bool Solid(float x = 0) { return Physics2D::Raycast({x, 2}, {0, -1}, 4).collider != nullptr; }
};

TEST_F(RythmicPlatformTest, CreatedNonSolidWhateverItsAnimatorDraws) {
    RythmicPlatform* p = FromTemplate();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->animator && p->collider);
    // the first picture drawn as shown changes nothing: no script has shown it yet
    p->animator->Play("Shown");
    Frames(3, 0.02);
    EXPECT_FALSE(p->collider->enabled());
    EXPECT_FALSE(Solid());
    EXPECT_FALSE(p->animator->GetBool("isShown"));
}

TEST_F(RythmicPlatformTest, TheLastCallDecidesAtOnceAndThePictureFollows) {
    struct Case {
        std::vector<bool> calls;  // true: Show, false: Hide, all in one frame
        bool solid;
        const char* settled;  // the animator state once the transition is over
    };
    const std::vector<Case> cases = {
        {{true}, true, "Shown"},
        {{false}, false, "Hidden"},
        {{false, true}, true, "Shown"},
        {{true, false}, false, "Hidden"},
        {{true, true}, true, "Shown"},
        {{true, false, true}, true, "Shown"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const float x = 10.f * i;
        RythmicPlatform* p = FromTemplate(x);
        ASSERT_NE(p, nullptr);
        for (bool show : cases[i].calls) show ? p->Show() : p->Hide();
        // solidity needs no frame
        EXPECT_EQ(p->collider->enabled(), cases[i].solid);
        EXPECT_EQ(Solid(x), cases[i].solid);
        EXPECT_EQ(p->animator->GetBool("isShown"), cases[i].solid);
        Frames(30, 0.02);
        EXPECT_EQ(p->animator->GetCurrentAnimatorStateInfo().name, cases[i].settled);
        EXPECT_EQ(Solid(x), cases[i].solid);
    }
}

TEST_F(RythmicPlatformTest, ShowAndHideGoThroughTheMessageTable) {
    RythmicPlatform* p = FromTemplate();
    ASSERT_NE(p, nullptr);
    p->gameObject()->SendMessage("Show");
    EXPECT_TRUE(Solid());
    p->gameObject()->SendMessage("Hide");
    EXPECT_FALSE(Solid());
}

TEST_F(RythmicPlatformTest, WithoutAColliderOnlyThePictureChanges) {
    GameObject* go = GameObject::Create("Picture");
    auto* animator = go->AddComponent<Animator>();
    ASSERT_TRUE(animator->SetController("animators/RythmicPlatform.json"));
    auto* p = go->AddComponent<RythmicPlatform>();
    EXPECT_FALSE(p->collider);
    p->Show();
    EXPECT_TRUE(animator->GetBool("isShown"));
    p->Hide();
    EXPECT_FALSE(animator->GetBool("isShown"));
    EXPECT_FALSE(Logged("", LogLevel::Error));
}

TEST_F(RythmicPlatformTest, WithoutAnAnimatorItLogsOnceAndTheColliderStillFollows) {
    GameObject* go = GameObject::Create("Bare");
    go->AddComponent<BoxCollider2D>()->size = {2, 0.5f};
    auto* p = go->AddComponent<RythmicPlatform>();
    EXPECT_FALSE(Solid());
    p->Show();
    EXPECT_TRUE(Solid());
    p->Hide();
    EXPECT_FALSE(Solid());
    p->Show();
    int errors = 0;
    for (auto& l : logs)
        if (l.level == LogLevel::Error && l.line.find("needs an animator") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
}

}  // namespace
