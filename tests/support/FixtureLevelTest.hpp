#pragma once
// An engine test of a fixture level played among the game's own content: the saves, state and
// records afresh, and the keys held as a player holds them.
#include <string>

#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Content.hpp"
#include "platform/input/Input.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/FixtureLevelContent.hpp"
#include "tests/support/GameData.hpp"
#include "tests/support/TempDir.hpp"

class FixtureLevelTest : public EngineTest {
protected:
    static constexpr double kDt = 1.0 / 60.0;

    // The level of the file `fixtureScene`, as the scene `sceneName`.
    explicit FixtureLevelTest(const std::string& fixtureScene, const std::string& sceneName = FixtureLevelContent::kScene)
        : content(fixtureScene, sceneName) {}
    void SetUp() override {
        EngineTest::SetUp();
        FreshGameData(data.path());
        Content::SetRoot(content.root());
    }
    void TearDown() override {
        Globals::ResetForTests();
        RecordLibrary::Clear();
        EngineTest::TearDown();
    }
    // Holds a key down for `seconds` of real time, or until `until` holds; one frame more with
    // it up. Whether `until` came to hold.
    template <class F>
    bool Hold(KeyCode key, double seconds, F until) {
        Input::SetKey(key, true);
        bool met = false;
        for (int i = 0; i < int(seconds / kDt) && !(met = until()); ++i) Frames(1, kDt);
        Input::SetKey(key, false);
        Frames(1, kDt);
        return met;
    }
    float X() const { return boy->transform().position().x; }

    TempDir data;
    FixtureLevelContent content;
    QAVLevelManager* manager = nullptr;
    VovivCharacter* boy = nullptr;
};
