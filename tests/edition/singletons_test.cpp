/*
 * Covers two ways to get a single instance: a component that is looked up in the scene, or created
 * on a shared carrier object, and a plain object made on first use and initialised once, even with
 * several threads asking.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "edition/GameCesData.hpp"
#include "edition/SingletonComponent.hpp"
#include "edition/SingletonPlain.hpp"
#include "edition/UtliDebug.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

using SingletonTest = EngineTest;

TEST_F(SingletonTest, ComponentAccessorFindsInactiveOrCreatesOnce) {
    GameObject* panel = GameObject::Create("Panel");
    auto* existing = panel->AddComponent<GameCesData>();
    // An inactive object must still be found, or the accessor would make a second instance beside
    // it.
    panel->SetActive(false);
    EXPECT_EQ(SingletonComponent<GameCesData>::Instance(), existing);

    Destroy(panel);
    // Destruction takes effect at the frame's end; until then the lookup could still meet the old
    // component.
    Frames(1);
    GameCesData* made = SingletonComponent<GameCesData>::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name, SingletonComponent<GameCesData>::kCarrierName);
    EXPECT_EQ(SingletonComponent<GameCesData>::Instance(), made);
    int carriers = 0;
    Engine::Get().ForEachObject([&](GameObject* g) { carriers += g->GetComponent<GameCesData>() != nullptr; });
    EXPECT_EQ(carriers, 1);

    // A second type joins the same carrier.
    UtliDebug* other = SingletonComponent<UtliDebug>::_instance();
    EXPECT_EQ(other->gameObject(), made->gameObject());
    EXPECT_EQ(UtliDebug::_instance(), other);
}

struct Counted {
    static inline int made = 0, inits = 0;
    Counted() { ++made; }
    void Init() { ++inits; }
};

TEST(SingletonPlain, MadeAndInitialisedOnceAcrossThreads) {
    std::vector<std::thread> threads;
    std::vector<Counted*> seen(8);
    // The vector already has its full size and each thread writes only its own slot, so no lock is
    // needed.
    for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = &SingletonPlain<Counted>::Instance(); });
    for (auto& t : threads) t.join();
    for (auto* p : seen) EXPECT_EQ(p, seen[0]);
    EXPECT_EQ(Counted::made, 1);
    EXPECT_EQ(Counted::inits, 1);
}

}  // namespace
