#pragma once
// A level scene of the game loaded as a run of a given mode starts it, for the tests of its
// level script `L`: its manager, the boy and the script, half a second in unless told otherwise.
#include <gtest/gtest.h>

#include <string>

#include "app/GameModeStart.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/store/Files.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/GameData.hpp"
#include "tests/support/TempDir.hpp"

template <class L>
class LevelSceneTest : public EngineTest {
protected:
    static constexpr double kDt = 1.0 / 60.0;
    // A fatal failure when the scene does not load or lacks its manager, boy or script.
    void LoadLevel(const std::string& mode, const std::string& scene, int settleFrames = 30) {
        FreshGameData(data.path());
        StartGameMode(mode, scene);
        std::string error;
        ASSERT_TRUE(SceneManager::LoadNow(scene, &error)) << error;
        Frames(settleFrames, kDt);
        manager = QAVLevelManager::InstanceQAV();
        ASSERT_NE(manager, nullptr);
        boy = manager->player.get();
        level = GameObject::Find("LevelManagers")->GetComponent<L>();
        ASSERT_TRUE(boy && level);
    }
    void TearDown() override {
        Globals::ResetForTests();
        RecordLibrary::Clear();
        EngineTest::TearDown();
    }
    TempDir data;
    QAVLevelManager* manager = nullptr;
    VovivCharacter* boy = nullptr;
    L* level = nullptr;
};
