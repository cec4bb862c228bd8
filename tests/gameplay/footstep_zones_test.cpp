// Footstep zones: the player steps with a zone's set while inside and with the level's set
// once he leaves any zone.
#include "gameplay/FootStepEffector.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/kit/RaycastController.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {
class FootStepZones : public EngineTest {
protected:
    VovivCharacter* Boy(const char* tag = "Player") {
        GameObject* go = GameObject::Create("Player");
        // Built while inactive and switched on at the end, so the character wakes with its
        // collider, controller, renderer and default footstep set already in place.
        go->SetActive(false);
        go->tag = tag;
        go->layer = 9;
        go->AddComponent<BoxCollider2D>()->size = {0.8f, 1.4f};
        go->AddComponent<RaycastController>();
        go->AddComponent<SpriteRenderer>();
        auto* boy = go->AddComponent<VovivCharacter>();
        boy->footStepDefault = ::FootStep{{"sfx_footstep_desert"}, {}, "desert"};
        go->SetActive(true);
        // Set after activation, so a test starts from the level's set whatever waking up did to
        // the current one.
        boy->footStep = boy->footStepDefault;
        return boy;
    }
    FootStepEffector* Zone(const char* surface) {
        GameObject* go = GameObject::Create(surface);
        // The tests call the enter and exit handlers directly, so zones need no position and no
        // physics step has to run.
        go->AddComponent<BoxCollider2D>()->isTrigger = true;
        auto* zone = go->AddComponent<FootStepEffector>();
        zone->footStep = ::FootStep{{std::string("sfx_footstep_") + surface}, {}, surface};
        return zone;
    }
    static std::string Surface(const VovivCharacter* boy) {
        // The current set may be absent; "unset" is a name no surface in these tests has, so that
        // state can't pass for a real one.
        return boy->footStep ? boy->footStep->SurfaceName() : "unset";
    }
};

// The order is enter water, enter grass, leave water, leave grass. The third step matters: the boy
// is still in the grass, yet leaving the water gives him desert. Zones are not stacked, so the
// last event decides.
TEST_F(FootStepZones, LeavingAnyZoneRestoresTheLevelsSetEvenInsideAnOverlappingOne) {
    VovivCharacter* boy = Boy();
    Collider2D* body = boy->GetComponent<BoxCollider2D>();
    FootStepEffector* water = Zone("water");
    FootStepEffector* grass = Zone("grass");

    water->OnTriggerEnter2D(body);
    EXPECT_EQ(Surface(boy), "water");
    EXPECT_EQ(boy->footStep->sfx1, std::vector<std::string>{"sfx_footstep_water"});
    grass->OnTriggerEnter2D(body);
    EXPECT_EQ(Surface(boy), "grass");
    water->OnTriggerExit2D(body);
    EXPECT_EQ(Surface(boy), "desert");
    grass->OnTriggerExit2D(body);
    EXPECT_EQ(Surface(boy), "desert");
    EXPECT_EQ(boy->footStepDefault.SurfaceName(), "desert") << "the default is never replaced by a zone";
}

// Three things that must not swap sets: a character without the player tag, a tagged object
// without a character, and no collider at all.
TEST_F(FootStepZones, OnlyThePlayerCharacterSwapsSets) {
    VovivCharacter* npc = Boy("Untagged");
    GameObject* prop = GameObject::Create("Crate");
    prop->tag = "Player";
    auto* propCollider = prop->AddComponent<BoxCollider2D>();
    FootStepEffector* sand = Zone("sand");

    sand->OnTriggerEnter2D(npc->GetComponent<BoxCollider2D>());
    sand->OnTriggerEnter2D(propCollider);
    sand->OnTriggerEnter2D(nullptr);
    EXPECT_EQ(Surface(npc), "desert");
    // A set that is neither the default nor the zone's. Had the character kept desert, a wrong
    // restore on exit would have looked the same as no change.
    npc->footStep = ::FootStep{{}, {}, "mud"};
    sand->OnTriggerExit2D(npc->GetComponent<BoxCollider2D>());
    EXPECT_EQ(Surface(npc), "mud");
    EXPECT_FALSE(Logged(""));
}
}  // namespace
