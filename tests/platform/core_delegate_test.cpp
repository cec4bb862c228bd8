/*
 * Checks how delegates compare, how an event removes one of them, and what is left of a delegate
 * once its target is destroyed. Two targets with two counting methods each let a test see exactly
 * which call got through.
 */
#include <gtest/gtest.h>

#include "platform/core/Delegate.hpp"
#include "platform/core/GameObject.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {
class DelegateTarget : public Component {
public:
    int a = 0, b = 0;
    void A() { ++a; }
    void B() { ++b; }
};
}  // namespace

using CoreDelegate = EngineTest;

TEST_F(CoreDelegate, EqualByTargetAndMethodAndRemovesExactlyThat) {
    GameObject* go = GameObject::Create("T");
    auto* t1 = go->AddComponent<DelegateTarget>();
    auto* t2 = go->AddComponent<DelegateTarget>();
    EXPECT_TRUE(Delegate<>(t1, &DelegateTarget::A) == Delegate<>(t1, &DelegateTarget::A));
    EXPECT_FALSE(Delegate<>(t1, &DelegateTarget::A) == Delegate<>(t1, &DelegateTarget::B));
    EXPECT_FALSE(Delegate<>(t1, &DelegateTarget::A) == Delegate<>(t2, &DelegateTarget::A));

    Event<> ev;
    ev.Add(Delegate<>(t1, &DelegateTarget::A));
    ev.Add(Delegate<>(t1, &DelegateTarget::B));
    ev.Add(Delegate<>(t2, &DelegateTarget::A));
    // Built afresh, so removal must match by value. The two entries left each share one half with
    // it, the target or the method, and must stay.
    ev.Remove(Delegate<>(t1, &DelegateTarget::A));
    ev.Invoke();
    EXPECT_EQ(t1->a, 0);
    EXPECT_EQ(t1->b, 1);
    EXPECT_EQ(t2->a, 1);

    // A std::function cannot be compared by content, so a copy is equal but a second lambda with
    // the same empty body is not.
    Delegate<> lambda(std::function<void()>([] {}));
    Delegate<> copy = lambda;
    EXPECT_TRUE(lambda == copy);
    EXPECT_FALSE(lambda == Delegate<>(std::function<void()>([] {})));
}

TEST_F(CoreDelegate, HoldsTargetWeakly) {
    GameObject* go = GameObject::Create("T");
    auto* t = go->AddComponent<DelegateTarget>();
    Delegate<> d(t, &DelegateTarget::A);
    Destroy(go);
    Frames(1);
    EXPECT_FALSE(d);
    d();  // a call on a destroyed target does nothing
}
