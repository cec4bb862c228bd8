#include <gtest/gtest.h>

#include <string>

#include "app/GameModeStart.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/render/ArtCache.hpp"
#include "platform/render/RenderDevice.hpp"
#include "platform/store/Files.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/GameData.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// Levels loaded as the game loads them, behind the scene before them, drawn as a window draws.
class FirstFrameArt : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FreshGameData(data.path());
        ASSERT_TRUE(RenderDevice::Get().Open(640, 360));
        RenderDevice::Get().SetDrawing(true);
        RenderDevice::Get().SetDeferArt(true);
    }
    void TearDown() override {
        ArtCache::Clear();
        RenderDevice::Get().Close();
        Globals::ResetForTests();
        RecordLibrary::Clear();
        EngineTest::TearDown();
    }
    TempDir data;
};

// The boy's first poses, the level's memento shown from its record and the interface's first
// pops are all ready when the level shows: its first frames make no picture.
TEST_F(FirstFrameArt, ALevelsFirstFramesMakeNoPicture) {
    for (const char* level : {"SceneLevel1a", "SceneLevel3d", "SceneLevel4a", "SceneLevel5d"}) {
        SCOPED_TRACE(level);
        Engine::Get().ResetForTests();  // nothing of the level before
        SceneManager::ResetForTests();
        ArtCache::Clear();
        Globals::ResetForTests();
        StartGameMode("normal", level);
        SceneManager::LoadSceneAsync(level);
        for (int i = 0; i < 10 && SceneManager::ActiveSceneName() != level; ++i) Frames(1);
        ASSERT_EQ(SceneManager::ActiveSceneName(), level);
        ArtCache::ResetStats();
        Frames(3);
        EXPECT_EQ(ArtCache::rasterised(), 0);
    }
}

}  // namespace
