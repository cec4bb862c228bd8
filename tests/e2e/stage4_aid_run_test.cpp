// The death screen's aid in the tears and wires levels, played on their scenes: after the last
// life one advert gives back the lives and the stage's aid (the circle smaller and at half speed),
// and the decline gives the lives back with the circle as the level has it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameModeStart.hpp"
#include "edition/EventCenter.hpp"
#include "edition/GameTipsStop.hpp"
#include "edition/HostCallAndroid.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "hazards/Obstacle.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/host/Host.hpp"
#include "platform/host/ScriptedHost.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/input/Input.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "screens/MenuSelectorMenu.hpp"
#include "screens/QAVGUIManager.hpp"
#include "screens/ScreenDead.hpp"
#include "platform/ui/Text.hpp"
#include "stages/stage4/DeathCircle.hpp"
#include "stages/stage4/Level4.hpp"
#include "stages/stage4/Level4d.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/GameHostFixture.hpp"

namespace {

// Drives the game's own objects in process, frame by frame, to check how the death screen's two
// choices change shared state: the lives, the global speed factor and the circle's scale range.
// Play comes first, since it fills the pointers that DieForGood and Touch dereference. DieForGood
// brings up the death screen, Touch presses its entries and Reward delivers the advert's outcome.
// The test does this twice in one scene, accepting and then declining, so the second pass starts
// from what the first left behind.
class Stage4AidRun : public GameHostTest, public ::testing::WithParamInterface<const char*> {
protected:
    void Play(const std::string& scene) {
        StartGameMode("normal", scene);
        std::string error;
        ASSERT_TRUE(SceneManager::LoadNow(scene, &error)) << error;
        manager = QAVLevelManager::InstanceQAV();
        ASSERT_NE(manager, nullptr);
        Frames(21);
        gui = QAVGUIManager::Instance();
        ASSERT_NE(gui, nullptr);
        level = FindObjectOfType<Level4>();
        ASSERT_NE(level, nullptr);
    }
    // The last life lost to the death circle; returns once the certificate has settled.
    ScreenDead* DieForGood() {
        // With one life left, the next kill is the final one, whatever count an earlier pass
        // restored.
        Globals::gameNumDeaths = 1;
        manager->KillPlayer(level->deathCircle->gameObject()->GetComponent<Obstacle>());
        ScreenDead* dead = gui->screenDead.get();
        // Waits for the screen to accept actions, but for 400 frames at most, so a screen that
        // never gets there fails the check below instead of hanging.
        for (int i = 0; i < 400 && !dead->isActionEnabled; ++i) Frames(1);
        EXPECT_TRUE(dead->isActionEnabled);
        return dead;
    }
    // The path is relative to the death screen's transform. The entry's handler is called
    // directly, with no pointer or key input involved.
    void Touch(const std::string& path) {
        Transform* t = gui->screenDead->transform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        t->gameObject()->GetComponent<MenuSelectorMenu>()->OnStartGame();
        Frames(1);
    }
    void Reward() {
        // The reward is posted as a message instead of called directly, so frames must run before
        // its effects are checked.
        HostInbox::Post({"HostCallAndroid", "QZADCallBack", "Reward"});
        Frames(2);
    }

    // Plain pointers that own nothing; they are null until Play has loaded a scene.
    QAVLevelManager* manager = nullptr;
    QAVGUIManager* gui = nullptr;
    Level4* level = nullptr;
};

TEST_P(Stage4AidRun, OneAdvertGivesTheLivesAndTheSlowerCirclesAndTheDeclineTakesThemAway) {
    Play(GetParam());
    ASSERT_NE(manager->gametis.get(), nullptr) << "the offer panel under the canvas";
    EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "stopped behind the offer";
    Input::TapKey(KeyCode::Space);
    Frames(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "Space took the offer's selected entry (No)";
    EXPECT_FLOAT_EQ(Globals::Level4Speen, 1);
    GameTipsStop* aid = manager->gametis.get();
    DeathCircle* circle = aid->DeathCriceScript.get();
    ASSERT_EQ(circle, level->deathCircle.get()) << "the aid changes the level's own circle";
    // Read before the aid overwrites the range, because the decline is later checked against these
    // values.
    const float ownMin = circle->minScale, ownMax = circle->maxScale;
    EXPECT_LT(aid->maxfl, ownMax) << "the aid's circle is the smaller one";

    ScreenDead* dead = DieForGood();
    EXPECT_EQ(dead->ResTx->text, Localization::Translate("ScreenDead/advert_prompt_stage4"));
    Touch("ExitNote/Replay");
    Touch("VideoUI/Yes");
    Reward();
    EXPECT_EQ(Globals::gameNumDeaths, 3);
    EXPECT_FLOAT_EQ(Globals::Level4Speen, 0.5f) << "the same advert grants the aid";
    // The same total is expected after the decline, which shows that declining sends no further
    // request.
    EXPECT_EQ(host->calls().size(), 2u) << "the start-up request and one advert";
    for (auto& go : aid->DeathCriceGa) EXPECT_EQ(go->transform().localScale, (Vector3{1, 1, 1}));
    EXPECT_FLOAT_EQ(circle->minScale, aid->minfl);
    EXPECT_FLOAT_EQ(circle->maxScale, aid->maxfl);

    // the circle then travels its path at half speed while the song keeps its pace
    if (auto* wires = dynamic_cast<Level4d*>(level)) {
        Frames(130);  // the respawn
        // Touching the first token sets the circle off, and its position is read straight
        // afterwards, before any frame can move it.
        wires->TokenTouched(wires->tokens[0].get());
        const Vector3 from = wires->deathCircle->transform().position();
        // 3.2 seconds at 60 frames each gives 192 frames, of which only the last two seconds count
        // as travel.
        const int frames = int((1.2 + 2.0) * 60);  // the two-beat wait, then two seconds on the path
        Frames(frames);
        const float moved = (wires->deathCircle->transform().position() - from).magnitude();
        // At 6 units a second, 2 * 0.5 * 6 gives 6 units, where full speed would give 12. The
        // distance is measured in a straight line, so it matches the travel only while that
        // stretch of path does not bend.
        EXPECT_NEAR(moved, 2.0f * 0.5f * wires->pathSpeed, 0.4f) << "half of its 6 units a second";
    }

    // The aid is still in force here, so the checks below prove that declining undoes it, not
    // merely that it was never granted.
    dead = DieForGood();
    Touch("ExitNote/Replay");
    Touch("VideoUI/No");
    EXPECT_EQ(Globals::gameNumDeaths, 3);
    EXPECT_FLOAT_EQ(Globals::Level4Speen, 1) << "the decline restores the level's own circles";
    EXPECT_FLOAT_EQ(circle->minScale, ownMin);
    EXPECT_FLOAT_EQ(circle->maxScale, ownMax);
    EXPECT_EQ(manager->currentCheckPointIndex(), 0);
    EXPECT_EQ(host->calls().size(), 2u) << "no second advert";
}

// Dropping the first five characters turns "SceneLevel4c" into the test name "Level4c".
INSTANTIATE_TEST_SUITE_P(Levels, Stage4AidRun, ::testing::Values("SceneLevel4c", "SceneLevel4d"),
                         [](const auto& info) { return std::string(info.param).substr(5); });

}  // namespace
