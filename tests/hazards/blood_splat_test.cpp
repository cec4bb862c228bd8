// Blood splats: stencil references, one splat per masked sprite, parenting and sorting, and
// the return of every splat to the pool at a respawn.
#include <string>
#include <vector>

#include "hazards/MaskBehaviour.hpp"
#include "hazards/ObstacleBloodSplatBehaviour.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "state/SharedEffectLibrary.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {
// The obstacle above the collider part: answers the contact message.
class TouchedProbe : public Component {
    VOVIV_COMPONENT(TouchedProbe, Component)
public:
    static void DeclareMessages(MessageBinder<TouchedProbe>& m) { m("ObjectTouched", &TouchedProbe::ObjectTouched); }
    void ObjectTouched() {}
};
REGISTER_COMPONENT(TouchedProbe);

// The library supplies the splat templates and the obstacle is the root to which sprites and
// collider parts are attached. Tests set up sprites first, then call Part, whose activation hands
// out the stencil references.
class BloodSplats : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        library = GameObject::Create("Effects")->AddComponent<SharedEffectLibrary>();
        // Two templates give the random choice something to vary. Tests that count pooled objects
        // cut the list to one.
        library->bloodSplats = {Template::Load("templates/BloodSplat.json"),
                                Template::Load("templates/BloodSplatLarge.json")};
        library->invincibleEffect = Template::Load("templates/InvincibleEffect.json");
        ASSERT_TRUE(library->bloodSplats[0] && library->bloodSplats[1] && library->invincibleEffect);
        obstacle = GameObject::Create("Saw");
        obstacle->AddComponent<TouchedProbe>();
    }
    // A sprite that takes blood, on the obstacle.
    MaskBehaviour* Sprite(const char* name, const char* layer, int order, Transform* under) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(under, false);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sortingLayerName = layer;
        sr->sortingOrder = order;
        // The sprite writes its reference to the stencil buffer where it is drawn, and a splat
        // that tests for the same value shows only there.
        sr->material().shader = Material::kStencilWrite;
        return go->AddComponent<MaskBehaviour>();
    }
    // The collider part with its blood behaviour, created after its fields are set.
    ObstacleBloodSplatBehaviour* Part(int offset, std::vector<MaskBehaviour*> masked, bool ownMask = false) {
        // The masked list selects the mode: with entries, each listed sprite gets its own
        // reference and splat; with an empty list and ownMask, the part's own sprite is the only
        // one. The part's parent is the obstacle, which answers the contact message.
        GameObject* go = GameObject::Create("Part");
        go->transform().SetParent(&obstacle->transform(), false);
        // The references are handed out on activation from maskIdOffset and the list, so both must
        // be filled while the object is inactive.
        go->SetActive(false);
        if (ownMask) {
            auto* sr = go->AddComponent<SpriteRenderer>();
            sr->sortingLayerName = "Obstacles";
            sr->sortingOrder = 2;
            go->AddComponent<MaskBehaviour>();
        }
        auto* b = go->AddComponent<ObstacleBloodSplatBehaviour>();
        b->maskIdOffset = offset;
        for (auto* m : masked) b->components.emplace_back(m);
        go->SetActive(true);
        return b;
    }
    // Reads the reference from the material, for sprites and splats alike. It requires a
    // SpriteRenderer on the object.
    static int Stencil(GameObject* go) { return go->GetComponent<SpriteRenderer>()->material().GetInt("_StencilMask"); }
    // Counts splat events in the recorded traces. One event stands for one call of SplatBlood,
    // however many sprites it covers.
    int SplatTraces() const {
        int n = 0;
        for (auto& t : traces) n += t.find("\"event\":\"splat\"") != std::string::npos ? 1 : 0;
        return n;
    }
    SharedEffectLibrary* library = nullptr;
    GameObject* obstacle = nullptr;
};

TEST_F(BloodSplats, OneSplatPerMaskedSpriteWithItsReferenceAndSorting) {
    MaskBehaviour* a = Sprite("A", "Obstacles", 3, &obstacle->transform());
    MaskBehaviour* b = Sprite("B", "Platforms", 7, &obstacle->transform());
    MaskBehaviour* c = Sprite("C", "Foreground", -2, &obstacle->transform());
    // References run on from the offset, starting one above it: offset 4 gives 4 + 1 = 5 for the
    // first sprite, then 6 and 7.
    auto* blood = Part(4, {a, b, c});
    EXPECT_EQ(Stencil(a->gameObject()), 5);
    EXPECT_EQ(Stencil(b->gameObject()), 6);
    EXPECT_EQ(Stencil(c->gameObject()), 7);

    // Different seeds vary the template and the angle drawn, so the rules below are checked for
    // more than one outcome.
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        // Clears the splats of the previous round; without it the second round would hold 6 splats
        // instead of 3.
        blood->Reset();
        blood->SplatBlood({2, 3, 9});
        ASSERT_EQ(blood->splats.size(), 3u);
        MaskBehaviour* sprites[] = {a, b, c};
        for (int k = 0; k < 3; ++k) {
            GameObject* splat = blood->splats[k].get();
            auto* sr = splat->GetComponent<SpriteRenderer>();
            auto* own = sprites[k]->GetComponent<SpriteRenderer>();
            EXPECT_EQ(splat->transform().parent(), &sprites[k]->transform());
            EXPECT_EQ(Stencil(splat), sprites[k]->maskId);
            EXPECT_EQ(sr->material().stencilTest(), sprites[k]->maskId) << "drawn only over its sprite";
            EXPECT_EQ(sr->sortingLayerName, own->sortingLayerName);
            // One above the sprite's own order draws the blood just in front of it: 3 becomes 4, 7
            // becomes 8 and -2 becomes -1.
            EXPECT_EQ(sr->sortingOrder, own->sortingOrder + 1);
            // Only x and y of the contact point are used; the 9 given for z ends as 0.
            EXPECT_EQ(splat->transform().position(), Vector3(2, 3, 0));
            // Template and angle are drawn once per contact and shared by its three splats, so
            // that the stain matches across neighbouring sprites. The angle is a multiple of 90
            // degrees.
            EXPECT_TRUE(ObjectPool::TemplateOf(splat) == ObjectPool::TemplateOf(blood->splats[0].get()));
            EXPECT_FLOAT_EQ(splat->transform().eulerAngles().z, blood->splats[0]->transform().eulerAngles().z);
            EXPECT_EQ(static_cast<int>(splat->transform().eulerAngles().z) % 90, 0);
        }
    }
    // Six calls made 18 splats in all but only six events. The event names the obstacle, Saw, and
    // not the part that holds the component.
    EXPECT_EQ(SplatTraces(), 6);
    EXPECT_NE(traces.back().find("\"obstacle\":\"Saw\""), std::string::npos) << traces.back();
}

TEST_F(BloodSplats, SingleSpriteSplatsFollowTheObstacleToItsFinishLook) {
    // With no listed sprites the part serves as its own splat parent. Its reference is 2 + 1 = 3,
    // and its sorting order of 2 puts the splats at 3.
    auto* blood = Part(2, {}, true);
    EXPECT_EQ(Stencil(blood->gameObject()), 3);
    EXPECT_EQ(blood->parent.get(), &blood->transform());
    blood->SplatBlood({1, 0, 0});
    blood->SplatBlood({1.5f, 0.5f, 0});
    ASSERT_EQ(blood->splats.size(), 2u);
    for (auto& s : blood->splats) {
        EXPECT_EQ(s->transform().parent(), &blood->transform());
        EXPECT_EQ(Stencil(s.get()), 3);
        EXPECT_EQ(s->GetComponent<SpriteRenderer>()->sortingOrder, 3);
    }

    MaskBehaviour* fallen = Sprite("Fallen", "Foreground", 10, &obstacle->transform());
    // Moves the existing splats to the new sprite, gives that sprite the part's reference 3 so
    // that the stencil test still passes, and sorts the splats anew: order 10 + 1 = 11 in the
    // Foreground layer.
    blood->SetSplatParent(&fallen->transform(), true);
    EXPECT_EQ(Stencil(fallen->gameObject()), 3);
    for (auto& s : blood->splats) {
        EXPECT_EQ(s->transform().parent(), &fallen->transform());
        EXPECT_EQ(s->GetComponent<SpriteRenderer>()->sortingLayerName, "Foreground");
        EXPECT_EQ(s->GetComponent<SpriteRenderer>()->sortingOrder, 11);
    }
    // A parent without a sprite takes the splats as they are.
    GameObject* bare = GameObject::Create("Bare");
    blood->SetSplatParent(&bare->transform(), true);
    EXPECT_EQ(blood->splats[0]->transform().parent(), &bare->transform());
    EXPECT_EQ(blood->splats[0]->GetComponent<SpriteRenderer>()->sortingOrder, 11);
}

TEST_F(BloodSplats, SplatsOnMaskedSpritesStayWhenTheObstacleSwapsItsLook) {
    MaskBehaviour* a = Sprite("A", "Obstacles", 3, &obstacle->transform());
    auto* blood = Part(0, {a});
    blood->SplatBlood({0, 0, 0});
    MaskBehaviour* fallen = Sprite("Fallen", "Foreground", 10, &obstacle->transform());
    // The value 42 differs from the 1 that offset 0 would hand out, so a reference overwritten by
    // SetSplatParent would show. With listed sprites the call changes neither the splats nor the
    // new look.
    fallen->SetMaskId(42);
    blood->SetSplatParent(&fallen->transform(), true);
    EXPECT_EQ(blood->splats[0]->transform().parent(), &a->transform());
    EXPECT_EQ(fallen->maskId, 42);
}

TEST_F(BloodSplats, RespawnReturnsEverySplatButLeavesTheInvincibleEffect) {
    MaskBehaviour* a = Sprite("A", "Obstacles", 3, &obstacle->transform());
    MaskBehaviour* b = Sprite("B", "Obstacles", 4, &obstacle->transform());
    auto* blood = Part(0, {a, b});
    // With a single template left, all splats come from one pool and its counts can be compared
    // exactly. The reference taken next stays valid because the list is not resized again.
    library->bloodSplats.resize(1);
    const Template& tpl = library->bloodSplats[0];
    for (int i = 0; i < 3; ++i) blood->SplatBlood({0, 0, 0});
    blood->SplatInvincible({4, 5, 6});
    // Three contacts on two sprites make 3 x 2 = 6 splats. The invincible effect has a template of
    // its own and is counted apart.
    EXPECT_EQ(ObjectPool::CountSpawned(tpl), 6);
    EXPECT_EQ(ObjectPool::CountSpawned(library->invincibleEffect), 1);

    // Neither the checkpoint nor the player is needed for the clean-up, so both may be null. The
    // splats must also leave their sprites, or a later reuse would start from a stale parent.
    blood->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    EXPECT_TRUE(blood->splats.empty());
    EXPECT_EQ(ObjectPool::CountSpawned(tpl), 0);
    EXPECT_EQ(ObjectPool::CountPooled(tpl), 6);
    EXPECT_EQ(a->transform().childCount(), 0);
    EXPECT_EQ(ObjectPool::CountSpawned(library->invincibleEffect), 1) << "not tracked, not cleared";

    blood->SplatBlood({0, 0, 0});
    // The new contact takes two splats out of the pool: 6 - 2 = 4. The events also come to 4,
    // three before the respawn and one after.
    EXPECT_EQ(ObjectPool::CountPooled(tpl), 4) << "reused, not made anew";
    EXPECT_EQ(SplatTraces(), 4) << "the invincible effect leaves no blood";
}

TEST_F(BloodSplats, InvincibleEffectStaysPutUntilItsAnimationEnds) {
    auto* blood = Part(0, {}, true);
    blood->SplatInvincible({4, 5, 6});
    auto spawned = [&] { return ObjectPool::CountSpawned(library->invincibleEffect); };
    ASSERT_EQ(spawned(), 1);
    EXPECT_TRUE(blood->splats.empty());
    // The effect is still there after 20 frames and gone after 40, so its animation ends somewhere
    // between. It goes back without a respawn and is not listed among the splats.
    Frames(20);
    EXPECT_EQ(spawned(), 1);
    Frames(20);
    EXPECT_EQ(spawned(), 0);
}

TEST_F(BloodSplats, NoTemplatesMeansNoBlood) {
    // An empty library has no template to draw from. The contact then ends without a splat and
    // without an event.
    library->bloodSplats.clear();
    auto* blood = Part(0, {}, true);
    blood->SplatBlood({0, 0, 0});
    EXPECT_TRUE(blood->splats.empty());
    EXPECT_EQ(SplatTraces(), 0);
}

TEST_F(BloodSplats, MaskTakesItsRendererAndAppliesItsIdOnCreation) {
    GameObject* go = GameObject::Create("Sprite");
    go->SetActive(false);
    auto* sr = go->AddComponent<SpriteRenderer>();
    auto* mask = go->AddComponent<MaskBehaviour>();
    // The id is set before activation, which finds the renderer on the same object and writes 9 to
    // its material.
    mask->maskId = 9;
    go->SetActive(true);
    EXPECT_EQ(mask->spriteRenderer.get(), sr);
    EXPECT_EQ(sr->material().GetInt("_StencilMask"), 9);

    GameObject* manual = GameObject::Create("Manual");
    manual->SetActive(false);
    auto* sr2 = manual->AddComponent<SpriteRenderer>();
    auto* off = manual->AddComponent<MaskBehaviour>();
    off->maskId = 9;
    // With automatic setting off, activation leaves the material at 0 even though maskId is 9. An
    // explicit SetMaskId still reaches the renderer, which the test does not assign.
    off->isAutoSet = false;
    manual->SetActive(true);
    EXPECT_EQ(sr2->material().GetInt("_StencilMask"), 0);
    off->SetMaskId(12);
    EXPECT_EQ(sr2->material().GetInt("_StencilMask"), 12);
}
}  // namespace
