// Effect objects: shown and hidden by their conditions, reset at every respawn.
#include <nlohmann/json.hpp>
#include <string>

#include "hazards/EffectObject.hpp"
#include "hazards/EffectObjectEventObstacleTriggered.hpp"
#include "hazards/EffectObjectEventPosition.hpp"
#include "hazards/EffectObjectEventRotation.hpp"
#include "hazards/EffectObjectThreeStates.hpp"
#include "hazards/Obstacle.hpp"
#include "hazards/ObstacleObject.hpp"
#include "hazards/RotatingObstacle.hpp"
#include "platform/core/SceneBuilder.hpp"
#include "platform/render/Animator.hpp"
#include "tests/support/HazardScene.hpp"

namespace {

// A condition switched by hand.
class Switch : public BaseEffectObjectEvent {
    VOVIV_COMPONENT(Switch, BaseEffectObjectEvent)
public:
    // Off at first, so a new effect meets no condition until the test says so.
    bool on = false;
    bool IsSatisfied() override { return on; }
};

class EffectObjects : public HazardScene {
protected:
    // An effect with its shown object as a child, and the conditions asked for.
    template <class Kind = EffectObject>
    Kind* MakeEffect(Switch** show, Switch** hide) {
        GameObject* go = GameObject::Create("Effect");
        // The object stays inactive until both conditions are attached, because the effect
        // collects them when it wakes. One added after that is missed unless Awake runs again.
        go->SetActive(false);
        auto* effect = go->AddComponent<Kind>();
        effect->shownObject = Child(go, "Shown");
        // A null argument leaves the effect without a condition of that type; otherwise the caller
        // gets the new switch back through the pointer.
        if (show) (*show = go->AddComponent<Switch>())->type = BaseEffectObjectEvent::EventType::Show;
        if (hide) (*hide = go->AddComponent<Switch>())->type = BaseEffectObjectEvent::EventType::Hide;
        go->SetActive(true);
        return effect;
    }
    // The flag and the object's active state have to agree. If they differ, Shown and Hidden are
    // both false, so a test should ask for the one it expects and not negate the other.
    static bool Shown(EffectObject* e) { return e->isShown && e->shownObject->activeSelf(); }
    static bool Hidden(EffectObject* e) { return !e->isShown && !e->shownObject->activeSelf(); }
};

TEST_F(EffectObjects, ShowsAndHidesOnceByItsConditionsUntilTheNextRespawn) {
    for (bool justOnce : {true, false}) {
        SCOPED_TRACE(justOnce);
        // Each pass starts on a fresh engine, so the effect of the first pass cannot act in the
        // second.
        Engine::Get().ResetForTests();
        Switch *show, *hide;
        EffectObject* effect = MakeEffect(&show, &hide);
        effect->isJustOnce = justOnce;
        effect->Reset();
        Frames(1);
        EXPECT_TRUE(Hidden(effect));

        show->on = true;
        Frames(1);
        EXPECT_TRUE(Shown(effect));
        // The show switch is still on here, so this also proves that hiding wins while both
        // conditions hold.
        hide->on = true;
        Frames(1);
        EXPECT_TRUE(Hidden(effect));
        // With the hide switch off again the show condition is the one that holds. An effect that
        // may repeat comes back in the next frame, while a once-only effect has been disabled by
        // its hide.
        hide->on = false;
        Frames(1);
        EXPECT_EQ(Shown(effect), !justOnce) << "once only, the effect stays off";
        EXPECT_EQ(effect->isEnabled, !justOnce);

        effect->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
        // Checked with no frame in between: the respawn itself hides the effect and enables it
        // again. The show switch was never turned off, so the next frame shows it.
        EXPECT_TRUE(Hidden(effect));
        EXPECT_TRUE(effect->isEnabled);
        Frames(1);
        EXPECT_TRUE(Shown(effect)) << "ready again after the respawn";
    }
}

TEST_F(EffectObjects, WithoutAShowConditionNeverShowsAndWithoutAHideOneStaysShown) {
    Switch* hide;
    EffectObject* never = MakeEffect(nullptr, &hide);
    Switch* show;
    EffectObject* stays = MakeEffect(&show, nullptr);
    never->Reset();
    stays->Reset();
    // The hide switch belongs to the first effect and the show switch to the second, so each
    // effect sees its single condition met.
    hide->on = show->on = true;
    Frames(30);
    EXPECT_TRUE(Hidden(never));
    // Losing the show condition does not hide an effect; without a hide condition it stays up.
    show->on = false;
    Frames(30);
    EXPECT_TRUE(Shown(stays));
}

TEST_F(EffectObjects, TheLastConditionOfEachTypeWins) {
    GameObject* go = GameObject::Create("Effect");
    go->SetActive(false);
    auto* effect = go->AddComponent<EffectObject>();
    // Neither switch is given a type, so both keep the default, which the checks below show to be
    // Show. That is why the hide slot stays empty.
    auto* first = go->AddComponent<Switch>();
    auto* second = go->AddComponent<Switch>();
    go->SetActive(true);
    EXPECT_EQ(effect->showEvent.get(), second);
    EXPECT_NE(effect->showEvent.get(), first);
    EXPECT_FALSE(effect->hideEvent);
}

TEST_F(EffectObjects, AShowPlaysBothSoundsOnceAndShakesUnlessEitherValueIsZero) {
    ShakeRecorder* camera = MakeCamera();
    struct Case {
        float intensity, duration;
        bool shakes;
    };
    // The first case has both values set and shakes; the other two zero one value each, and either
    // zero is enough to stop the shake.
    for (Case k : {Case{0.05f, 0.4f, true}, Case{0, 0.4f, false}, Case{0.05f, 0, false}}) {
        SCOPED_TRACE(testing::Message() << k.intensity << " " << k.duration);
        camera->shakes.clear();
        // Shakes and traces are emptied for each case, so the counts below belong to one effect.
        traces.clear();
        Switch* show;
        EffectObject* effect = MakeEffect(&show, nullptr);
        // One sound is given by name and the other as a clip. Neither replaces the other, and the
        // named one plays first.
        effect->SFXShow = "sfx_clock_tick";
        effect->SFXShowClip = AudioClip::Find("sfx_memento_get");
        effect->shakeIntensity = k.intensity;
        effect->shakeDuration = k.duration;
        show->on = true;
        // The condition holds for three frames, yet each sound and the shake may come just once,
        // when the effect first shows.
        Frames(3);
        EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"sfx_clock_tick", "sfx_memento_get"}));
        // The size is asserted because the next check reads the first element.
        ASSERT_EQ(camera->shakes.size(), k.shakes ? 1u : 0u);
        if (k.shakes) {
            EXPECT_EQ(camera->shakes[0], (Vector3{0.05f, 0.4f, 1}));
        }
        // The effect is removed and a frame run before the next case, so its condition, which is
        // still on, cannot add sounds there.
        Destroy(effect->gameObject());
        Frames(1);
    }
    // The defaults shake.
    EXPECT_FLOAT_EQ(EffectObject{}.shakeIntensity, 0.05f);
    EXPECT_FLOAT_EQ(EffectObject{}.shakeDuration, 0.4f);
}

TEST_F(EffectObjects, ThePositionConditionHoldsInsideItsBoxBoundsIncludedWhileTheObjectIsActive) {
    GameObject* watched = GameObject::Create("Boulder");
    GameObject* go = GameObject::Create("Trigger");
    go->transform().SetPosition({10, 5, 0});
    auto* condition = go->AddComponent<EffectObjectEventPosition>();
    condition->watchedObject = watched;
    Frames(1);
    struct Case {
        Vector3 at;
        bool relative, active, holds;
    };
    // The box reaches 1 unit each way by default. Relative to the trigger at (10, 5) it runs from
    // (9, 4) to (11, 6), corners included, so 11.01 and 3.9 fall outside. When not relative it
    // lies around the world origin, so (0.5, -1) is inside and (10, 5) is not.
    const Case cases[] = {
        {{10, 5, 0}, true, true, true},  {{11, 6, 0}, true, true, true},  {{9, 4, 0}, true, true, true},
        {{11.01f, 5, 0}, true, true, false}, {{10, 3.9f, 0}, true, true, false}, {{10, 5, 0}, true, false, false},
        {{0.5f, -1, 0}, false, true, true},  {{10, 5, 0}, false, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.at.x << "," << k.at.y << " relative " << k.relative << " active " << k.active);
        watched->transform().SetPosition(k.at);
        watched->SetActive(k.active);
        condition->isRelative = k.relative;
        // The condition is asked directly with no frame in between, so it has to work from the
        // current position and not from a stored one.
        EXPECT_EQ(condition->IsSatisfied(), k.holds);
    }
    condition->watchedObject = nullptr;
    EXPECT_FALSE(condition->IsSatisfied());
}

TEST_F(EffectObjects, APositionHideConditionAlsoHidesWhenItsObjectGoesAway) {
    GameObject* rock = GameObject::Create("Rock");
    // The rock starts inactive, and that must not count as going away: the effect still shows
    // below while the rock has not yet appeared.
    rock->SetActive(false);
    Switch* show;
    EffectObject* effect = MakeEffect(&show, nullptr);
    // MakeEffect has already activated the effect, so this condition comes too late for its first
    // Awake.
    auto* hide = effect->gameObject()->AddComponent<EffectObjectEventPosition>();
    hide->type = BaseEffectObjectEvent::EventType::Hide;
    hide->watchedObject = rock;
    hide->xMin = hide->xMax = hide->yMin = hide->yMax = 1000;  // its box is never reached
    effect->Awake();  // takes the conditions again
    ASSERT_EQ(effect->hideEventObject.get(), rock);
    effect->Reset();
    show->on = true;
    Frames(2);
    ASSERT_TRUE(Shown(effect));
    // The effect has to see the rock active at least once, which it records in
    // hideEventObjectIsShown. After that, turning the rock off hides the effect.
    rock->SetActive(true);
    Frames(2);
    EXPECT_TRUE(effect->hideEventObjectIsShown);
    EXPECT_TRUE(Shown(effect));
    rock->SetActive(false);
    Frames(1);
    EXPECT_TRUE(Hidden(effect));
}

TEST_F(EffectObjects, TheObstacleConditionFollowsItsTrigger) {
    auto* obstacle = GameObject::Create("Trap")->AddComponent<Obstacle>();
    auto* condition = GameObject::Create("Cond")->AddComponent<EffectObjectEventObstacleTriggered>();
    // With no obstacle set the condition does not hold.
    EXPECT_FALSE(condition->IsSatisfied());
    condition->obstacle = obstacle;
    Frames(1);
    EXPECT_FALSE(condition->IsSatisfied());
    obstacle->SensorTriggered();
    EXPECT_TRUE(condition->IsSatisfied());
    obstacle->Reset();
    EXPECT_FALSE(condition->IsSatisfied());
}

TEST_F(EffectObjects, TheRotationConditionHoldsOnlyWhileTheObstacleTurnsPastTheAngle) {
    GameObject* root = GameObject::Create("Gate");
    root->SetActive(false);
    auto* gate = root->AddComponent<RotatingObstacle>();
    gate->obstacleData = std::make_shared<ObstacleData>();
    gate->isClockWise = true;
    // 90 degrees at 180 a second take half a second, or about 25 frames of 0.02 s at 3.6 degrees
    // each.
    gate->rotationSpeed = 180;
    gate->targetRotation = -90;
    gate->finishType = Obstacle::FinishType::Stay;
    GameObject* part = Child(root, "Bar");
    part->AddComponent<BoxCollider2D>()->isTrigger = true;
    part->AddComponent<ObstacleObject>();
    root->SetActive(true);
    // The first condition keeps the default comparison, which holds at or below the angle; the
    // second is switched to the opposite one further down.
    auto* below = GameObject::Create("Below")->AddComponent<EffectObjectEventRotation>();
    auto* above = GameObject::Create("Above")->AddComponent<EffectObjectEventRotation>();
    for (auto* c : {below, above}) {
        c->obstacle = gate;
        c->angle = -45;
    }
    above->comparation = EffectObjectEventRotation::Comparation::GreaterThan;
    Frames(3, 0.02);
    EXPECT_FALSE(below->IsSatisfied()) << "not turning yet";
    // The bar stands at 0, which is greater than -45, so this is false purely because the gate is
    // not turning.
    EXPECT_FALSE(above->IsSatisfied());

    gate->SensorTriggered();
    std::vector<std::pair<bool, bool>> seen;  // (below, above) while it turns
    // 60 frames are 1.2 s, more than twice the time the turn needs; the limit keeps a stuck gate
    // from looping without end.
    for (int i = 0; i < 60 && !gate->isFinished; ++i) {
        Frames(1, 0.02);
        if (gate->isRotating) seen.emplace_back(below->IsSatisfied(), above->IsSatisfied());
        // When a frame lands exactly on the angle both comparisons must hold, since each includes
        // its bound.
        if (gate->isRotating && gate->obstacleRotation == -45.f) {
            EXPECT_TRUE(below->IsSatisfied() && above->IsSatisfied());
        }
    }
    ASSERT_TRUE(gate->isFinished);
    // Enough samples to have both ends of the turn, and a guard for front and back, which need a
    // vector that is not empty.
    ASSERT_GT(seen.size(), 10u);
    // The turn starts near 0, above -45, and ends near -90, below it, so the pair swaps on the
    // way.
    EXPECT_EQ(seen.front(), std::make_pair(false, true));
    EXPECT_EQ(seen.back(), std::make_pair(true, false));
    EXPECT_FALSE(below->IsSatisfied()) << "finished: no longer turning";
    EXPECT_FALSE(above->IsSatisfied());
}

TEST_F(EffectObjects, ThreeStatesLeavesItsObjectOnWhileItHides) {
    Switch *show, *hide;
    GameObject* go = GameObject::Create("Effect");
    go->SetActive(false);
    auto* effect = go->AddComponent<EffectObjectThreeStates>();
    GameObject* shown = Child(go, "Shown");
    // The animator sits on a grandchild under an inactive object, and the effect still has to find
    // it when it wakes.
    shown->SetActive(false);
    auto* animator = Child(shown, "Art")->AddComponent<Animator>();
    ASSERT_TRUE(animator->SetController("animators/EffectThreeStates.json"));
    effect->shownObject = shown;
    (show = go->AddComponent<Switch>())->type = BaseEffectObjectEvent::EventType::Show;
    (hide = go->AddComponent<Switch>())->type = BaseEffectObjectEvent::EventType::Hide;
    go->SetActive(true);
    Frames(1);
    ASSERT_EQ(effect->animator.get(), animator);

    show->on = true;
    Frames(1);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_TRUE(effect->isShown);
    EXPECT_TRUE(animator->GetBool("isShown"));
    hide->on = true;
    // The state and the animator's flag change at once, but the object stays active, since
    // switching it off would cut the hiding animation short.
    Frames(1);
    EXPECT_TRUE(shown->activeSelf()) << "hiding: the animation plays out";
    EXPECT_FALSE(effect->isShown);
    EXPECT_FALSE(animator->GetBool("isShown"));
    // A respawn does not wait for that animation and switches the object off directly.
    effect->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_FALSE(animator->GetBool("isShown"));
}

TEST_F(EffectObjects, ShowsAndHidesAreTraced) {
    Switch *show, *hide;
    MakeEffect(&show, &hide)->Reset();
    show->on = true;
    Frames(1);
    hide->on = true;
    Frames(1);
    std::vector<std::string> effects;
    // Other events are traced too, so just the effect lines are kept. Each is cut from its name
    // field onward, which drops whatever comes before it; the closing brace in the expected text
    // shows that the state is the last field.
    for (auto& t : traces)
        if (t.find("\"event\":\"effect\"") != std::string::npos) effects.push_back(t.substr(t.find("\"name\"")));
    EXPECT_EQ(effects, (std::vector<std::string>{R"("name":"Effect","state":"shown"})",
                                                 R"("name":"Effect","state":"hidden"})"}));
}

TEST_F(EffectObjects, AConditionNamesItsClassUnderComponentSoTypeStaysItsOwnField) {
    // The class name goes under "component", which leaves "type" free for the condition's own
    // enum, where 1 is Hide.
    Json desc = Json::parse(R"({"name": "Cond", "components": [
        {"component": "EffectObjectEventPosition", "type": 1, "xMax": 3}]})");
    std::vector<PendingReference> refs;
    std::string error;
    std::unique_ptr<GameObject> go = SceneBuilder::Build(desc, "test.json", "", nullptr, refs, error);
    ASSERT_TRUE(go) << error;
    auto* condition = go->GetComponent<EffectObjectEventPosition>();
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(condition->type, BaseEffectObjectEvent::EventType::Hide);
    EXPECT_FLOAT_EQ(condition->xMax, 3);
    // Writing the object out again has to keep the two keys apart, with the enum still a number.
    Json written = SceneBuilder::Describe(go.get(), go.get());
    EXPECT_EQ(written["components"][0]["component"], "EffectObjectEventPosition");
    EXPECT_EQ(written["components"][0]["type"], 1);

    // With "component" gone, the remaining "type" must not be taken for a class name. The build
    // gives no object, and the error names the file and the object.
    desc["components"][0].erase("component");
    EXPECT_FALSE(SceneBuilder::Build(desc, "test.json", "", nullptr, refs, error));
    EXPECT_NE(error.find("test.json: Cond"), std::string::npos) << error;
}

}  // namespace
