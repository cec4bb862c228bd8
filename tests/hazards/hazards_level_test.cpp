// The hazards fixture level played in-process: the memento pick-up with the level manager's
// countdown and the save slot, and every prop and critter as the boy walks past.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameModeStart.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "hazards/Bats.hpp"
#include "hazards/EffectObject.hpp"
#include "hazards/EffectObjectThreeStates.hpp"
#include "hazards/Memento.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/store/Files.hpp"
#include "state/Globals.hpp"
#include "state/IPersistance.hpp"
#include "state/ItemData.hpp"
#include "state/QAVDataManager.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/FixtureLevelTest.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using Json = nlohmann::json;

// Loads the hazards level inside the test process and drives it frame by frame with held keys.
// Play must come first in a test: it starts the mode, loads the scene and fills in the manager,
// the boy, the memento and its record, which the helpers and the tests then read. Results are
// checked from three sides: the live objects, the trace lines gathered by the base fixture, and
// the save file read back from the store.
class HazardsLevel : public FixtureLevelTest {
protected:
    static constexpr const char* kScene = "HazardsFixture";
    HazardsLevel() : FixtureLevelTest(std::string(VOVIV_TEST_FIXTURES) + "/level/HazardsFixture.json", kScene) {}

    // Slot, mode and scene come in this order, so the scene loads with the mode already in force.
    // A negative slot leaves the save selection alone, which suits the tests that do not look at
    // the save file.
    void Play(const std::string& mode, int slot = -1) {
        if (slot >= 0) QAVDataManager::Instance()->SelectSaveData(slot);
        StartGameMode(mode, kScene);
        std::string error;
        ASSERT_TRUE(SceneManager::LoadNow(kScene, &error)) << error;
        manager = QAVLevelManager::InstanceQAV();
        ASSERT_NE(manager, nullptr);
        Frames(1, kDt);
        boy = manager->player.get();
        ASSERT_NE(boy, nullptr);
        Frames(20, kDt);
        // Passing true includes inactive objects. The narrative test depends on it, because there
        // the memento is already switched off when this search runs.
        for (Memento* m : FindObjectsOfType<Memento>(true))
            if (m->gameObject()->name == "Memento") memento = m;
        ASSERT_NE(memento, nullptr);
        // The record is shared with the memento, so a change of isUnlocked made by the game is
        // visible here without looking it up again.
        record = memento->memento;
        ASSERT_TRUE(record);
    }
    std::vector<Json> Events(const std::string& name) const {
        std::vector<Json> out;
        // Trace lines that are not JSON objects are skipped, and the order of the trace is kept,
        // so callers can compare whole sequences.
        for (auto& line : traces) {
            Json j = Json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == name) out.push_back(j);
        }
        return out;
    }
    std::vector<std::string> MementoStates() const {
        std::vector<std::string> out;
        for (auto& e : Events("memento")) out.push_back(e["id"].get<std::string>() + " " + e["state"].get<std::string>());
        return out;
    }
    float Alpha() const { return memento->GetComponent<SpriteRenderer>()->color.a; }
    // Available means that the pick-up can be taken: not touched yet, sunburst lit, sprite fully
    // opaque and the object on. An owned memento fails this through its dimmed sprite and its dark
    // sunburst.
    bool Available() const {
        return !memento->isTriggered && memento->sunburst->activeSelf() && Alpha() == 1.f &&
               memento->gameObject()->activeSelf();
    }
    // The mementos of slot `slot` in the save file.
    Json SavedMementos(int slot) {
        QAVDataManager* dm = QAVDataManager::Instance();
        std::string text;
        // Reads through the data manager's own persistence and file name, so the test sees what
        // SaveData really stored and not the state in memory.
        EXPECT_TRUE(dm->persistance()->LoadFromFile(text, dm->fileName));
        Json file = Json::parse(text, nullptr, false);
        return file["saves"][slot]["mementos"];
    }

    Memento* memento = nullptr;
    std::shared_ptr<MementoData> record;
};

TEST_F(HazardsLevel, AMementoHeldForItsCountdownIsObtainedSavedAndThenOwned) {
    Play("normal", 0);
    ASSERT_FALSE(record->isUnlocked);
    EXPECT_TRUE(Available());
    ASSERT_TRUE(Hold(KeyCode::LeftArrow, 2, [&] { return memento->isTriggered; }));
    // The touch only registers the memento with the level manager; the record stays locked until
    // the manager's countdown runs out.
    EXPECT_EQ(manager->mementoProcessing.get(), memento);
    Frames(80, kDt);  // 1.33 s: not yet
    EXPECT_FALSE(record->isUnlocked);
    EXPECT_LT(Alpha(), 0.01f) << "faded out at the touch";
    EXPECT_FALSE(memento->sunburst->activeSelf());
    // This makes 95 frames since the touch, about 1.58 s, so the countdown has to end somewhere
    // between 1.33 s and here.
    Frames(15, kDt);
    EXPECT_TRUE(record->isUnlocked);
    EXPECT_EQ(Globals::lastMementoObtained, record);
    EXPECT_EQ(MementoStates(), (std::vector<std::string>{"memento1a obtained"}));

    QAVDataManager::Instance()->SaveData();
    Json saved = SavedMementos(0);
    ASSERT_TRUE(saved.is_array());
    // Starts as false, so a save without an entry for this memento fails as well as one that holds
    // it locked.
    bool found = false;
    for (auto& m : saved)
        if (m["id"] == "memento1a") found = m["isUnlocked"] == true;
    EXPECT_TRUE(found);

    // Owned: after the next respawn it is dimmed and ignores the boy.
    manager->Restart();
    Frames(2, kDt);
    EXPECT_NEAR(Alpha(), 0.2f, 1e-4);
    EXPECT_FALSE(memento->sunburst->activeSelf());
    // The handler is called directly, so it is the memento itself that must refuse the touch,
    // wherever the boy happens to stand after the respawn.
    memento->OnTriggerEnter2D(boy->gameObject()->GetComponent<Collider2D>());
    EXPECT_FALSE(memento->isTriggered);
    EXPECT_FALSE(manager->mementoProcessing);
}

TEST_F(HazardsLevel, ADeathWithinTheCountdownLeavesTheMementoLockedAndAvailableAgain) {
    Play("normal", 0);
    ASSERT_TRUE(Hold(KeyCode::LeftArrow, 3, [&] { return boy->isKilled(); }));
    ASSERT_TRUE(memento->isTriggered) << "the boy ran through the memento into the spikes";
    // The death clears the manager's pending memento at once, while the memento's own isTriggered
    // stays set until the respawn resets it.
    EXPECT_FALSE(manager->mementoProcessing);
    EXPECT_FALSE(record->isUnlocked);
    EXPECT_EQ(MementoStates(), (std::vector<std::string>{"memento1a cancelled"}));
    // 180 frames are 3 s, well beyond the 95 frames in which an undisturbed countdown completes,
    // so a countdown that survived the death would have unlocked the record by now.
    Frames(180, kDt);  // respawned; the countdown does not come back
    EXPECT_FALSE(boy->isKilled());
    EXPECT_FALSE(record->isUnlocked);
    EXPECT_TRUE(Available());
    QAVDataManager::Instance()->SaveData();
    for (auto& m : SavedMementos(0))
        if (m["id"] == "memento1a") {
            EXPECT_EQ(m["isUnlocked"], false);
        }
}

TEST_F(HazardsLevel, ASecondPickUpReplacesTheFirstCountdown) {
    Play("normal");
    // The second memento is a bare object with a record and no art, enough for the manager to
    // count it down.
    GameObject* go = GameObject::Create("Another");
    auto* second = go->AddComponent<Memento>();
    second->memento = std::make_shared<MementoData>();
    second->memento->id = "memento_second";
    Frames(1, kDt);
    ASSERT_TRUE(Hold(KeyCode::LeftArrow, 2, [&] { return memento->isTriggered; }));
    // Kept before the second pick-up, because the manager's audioMemento then refers to the new
    // sound. The old source may be either gone or merely stopped, and the check below accepts
    // both.
    Ref<AudioSource> firstTick = manager->audioMemento;
    Frames(30, kDt);
    manager->MementoObtained(second);
    EXPECT_TRUE(!firstTick || !firstTick->isPlaying()) << "one tick at a time";
    ASSERT_TRUE(manager->audioMemento);
    EXPECT_TRUE(manager->audioMemento->isPlaying());
    // By now 125 frames have passed since the first touch but 95 since the second. The first
    // countdown would have finished long ago had it kept running, so its locked record shows that
    // it was replaced and not just delayed.
    Frames(95, kDt);
    EXPECT_FALSE(record->isUnlocked);
    EXPECT_TRUE(second->memento->isUnlocked);
    EXPECT_EQ(MementoStates(), (std::vector<std::string>{"memento1a cancelled", "memento_second obtained"}));
}

TEST_F(HazardsLevel, NoMementoShowsInANarrativeRun) {
    Play("narrative");
    EXPECT_FALSE(memento->gameObject()->activeSelf());
}

TEST_F(HazardsLevel, EveryPropAndCritterReactsAsTheBoyWalksToTheFinish) {
    Play("normal");
    // The objects are looked up before the walk because Find does not return inactive ones, and
    // the far tree is switched off on the way.
    auto* farTree = GameObject::Find("FarTree");
    auto* bushAnimator = GameObject::Find("Bush/Art")->GetComponent<Animator>();
    auto* rock = GameObject::Find("ForegroundRock")->GetComponent<SpriteRenderer>();
    GameObject* owl = GameObject::Find("Owl");
    GameObject* sign = GameObject::Find("GoldfishSign");
    auto* warning = GameObject::Find("Warning")->GetComponent<EffectObject>();
    auto* dust = GameObject::Find("Dust")->GetComponent<EffectObjectThreeStates>();
    GameObject* plank = GameObject::Find("FallingBridge/Plank");
    auto* bats = GameObject::Find("Bats")->GetComponent<Bats>();
    auto* frog = GameObject::Find("Frog")->GetComponent<Animator>();
    auto* mole = GameObject::Find("Mole")->GetComponent<Animator>();
    ASSERT_TRUE(farTree && bushAnimator && rock && owl && sign && warning && dust && plank && bats && frog && mole);
    EXPECT_TRUE(farTree->activeSelf());
    EXPECT_TRUE(sign->activeSelf()) << "not a goldfish run";
    EXPECT_FALSE(warning->isShown);
    EXPECT_GT(owl->transform().localScale.x, 0);
    const float plankY = plank->transform().localPosition.y;

    // These reactions come and go during the walk, so they are latched: once seen in one check
    // they stay true, even though the final state no longer shows them.
    bool hit = false, faded = false, moleIn = false;
    // The condition does two jobs: it samples the passing reactions and ends the walk when the
    // finish is traced. The sampling stands before the return so that the last check counts too.
    ASSERT_TRUE(Hold(KeyCode::RightArrow, 14, [&] {
        hit = hit || bushAnimator->GetBool("isHit");
        faded = faded || rock->color.a < 0.6f;
        moleIn = moleIn || mole->GetBool("isIn");
        return !Events("level_finished").empty();
    }));
    EXPECT_FALSE(farTree->activeSelf()) << "left behind";
    EXPECT_TRUE(hit);
    // Together with the latch above, this shows that the hit was set and then cleared again; the
    // rock's alpha is checked in the same way.
    EXPECT_FALSE(bushAnimator->GetBool("isHit"));
    EXPECT_TRUE(faded);
    EXPECT_FLOAT_EQ(rock->color.a, 1);
    EXPECT_LT(owl->transform().localScale.x, 0) << "the boy went past it to the right";
    EXPECT_TRUE(warning->isShown);
    EXPECT_TRUE(GameObject::Find("Warning/Sign"));
    EXPECT_LT(plank->transform().localPosition.y, plankY - 2);
    EXPECT_TRUE(dust->isShown);
    EXPECT_TRUE(bats->bats->gameObject()->activeSelf());
    EXPECT_TRUE(frog->GetBool("isAttacking"));
    EXPECT_TRUE(moleIn);
    std::vector<std::string> effects;
    for (auto& e : Events("effect")) effects.push_back(e["name"].get<std::string>() + " " + e["state"].get<std::string>());
    // The exact list demands one event for each of the two effects, in the order in which the boy
    // meets them.
    EXPECT_EQ(effects, (std::vector<std::string>{"Warning shown", "Dust shown"}));
    // The memento lies to the left of the start, so a walk to the right must not touch it.
    EXPECT_TRUE(MementoStates().empty());
}

TEST_F(HazardsLevel, InAGoldfishRunTheGoldfishOnlySignIsOff) {
    Play("goldfish");
    // The normal run finds the sign under this same name, so a null here means that it is switched
    // off and not that the level lacks it.
    GameObject* sign = GameObject::Find("GoldfishSign");
    EXPECT_EQ(sign, nullptr) << "Find sees only active objects";
}

}  // namespace
