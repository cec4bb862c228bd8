// The journal in the intro level: a scripted run opens it, moves down three entries and closes
// it; frames of the obstacles grid and of a memento's details in English and Chinese are
// written next to the test binary for review.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameModeStart.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/render/RenderDevice.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "screens/QAVGUIManager.hpp"
#include "screens/ScreenData.hpp"
#include "screens/ScreenDataGridMenu.hpp"
#include "screens/ScreenDataListMenu.hpp"
#include "screens/ScreenDataPanel.hpp"
#include "state/QAVDataManager.hpp"
#include "state/SaveData.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

const std::string kInput = std::string(VOVIV_TEST_FIXTURES) + "/screens/Journal.input";

// Fixture for runs through the whole game: saves, preferences and language settings live in a temp
// folder for one test, and the real folder is put back afterwards.
class JournalRun : public EngineTest {
protected:
    static constexpr double kDt = 1.0 / 60.0;
    // The old folder is noted before the switch, and preferences and localization reload after it,
    // so they don't keep what was loaded from the real folder.
    void SetUp() override {
        EngineTest::SetUp();
        savedData = Folders::persistentDataPath();
        Folders::SetPersistentData(data.path());
        PlayerPrefs::Reload();
        Localization::Reload();
    }
    // The time scale is global and an open journal leaves it at 0, so it goes back to 1 even when
    // an ASSERT ended the test early. The folder is restored before the two reloads, which depend
    // on it.
    void TearDown() override {
        RenderDevice::Get().Close();
        Time::SetTimeScale(1);
        EngineTest::TearDown();
        Folders::SetPersistentData(savedData);
        PlayerPrefs::Reload();
        Localization::Reload();
    }
    // The intro level, played in a fresh slot 0.
    void Load() {
        QAVDataManager* dm = QAVDataManager::Instance();
        dm->InitNewSaveData(0);
        dm->SelectSaveData(0);
        StartGameMode("normal", "SceneLevel0");
        std::string error;
        // ASSERT leaves just this function, not the test, so callers check Journal() themselves
        // before they use it.
        ASSERT_TRUE(SceneManager::LoadNow("SceneLevel0", &error)) << error;
        Frames(1, kDt);
    }
    // Null while there is no GUI manager or it has no journal. The manager keeps the object;
    // callers just borrow it.
    ScreenData* Journal() {
        QAVGUIManager* gui = QAVGUIManager::Instance();
        return gui ? gui->screenData.get() : nullptr;
    }
    // Returns the trace lines whose "event" equals the name, in the order they were traced.
    // Parsing runs without exceptions: a line that isn't JSON gives a discarded value, fails
    // is_object() and is skipped.
    std::vector<Json> Events(const std::string& name) {
        std::vector<Json> out;
        for (auto& line : traces) {
            Json j = Json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == name) out.push_back(j);
        }
        return out;
    }
    TempDir data;
    std::string savedData;
};

}  // namespace

TEST_F(JournalRun, BOpensTheJournalDownMovesAndEscapeResumesWithTheEntriesSavedAsRead) {
    Load();
    ASSERT_TRUE(Journal());
    std::string error;
    auto script = InputScript::Load(kInput, &error);
    ASSERT_TRUE(script) << error;
    double now = 0;
    bool sawPaused = false;
    // About 192 frames of 1/60 s. The script is applied before each frame, so that frame already
    // sees the keys due at its time.
    for (; now < 3.2; now += kDt) {
        script->Apply(now);
        Frames(1, kDt);
        // Latches: one frame with the journal shown at scale 0 is enough. Frames before opening
        // and after closing don't count.
        if (Journal()->isShown()) sawPaused = sawPaused || Time::timeScale() == 0;
    }
    EXPECT_TRUE(sawPaused) << "the journal is shown at time scale 0";
    EXPECT_FALSE(Journal()->isShown());
    EXPECT_EQ(Time::timeScale(), 1.f);

    std::vector<Json> selected = Events("journal");
    // Opening selects entry 0 and the three moves select 1, 2 and 3, which makes four events.
    ASSERT_EQ(selected.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(selected[i]["tab"], "Achievements") << i;
        EXPECT_EQ(selected[i]["entry"], i) << i;
        EXPECT_EQ(selected[i]["read"], true) << i;
    }

    QAVDataManager* dm = QAVDataManager::Instance();
    // Reading the file back proves that the marks were written, not just set in memory. The slot
    // reference is taken after this reload.
    ASSERT_TRUE(dm->LoadDataFromFile());
    const ::SaveData& slot = dm->saves[0];
    ASSERT_GE(slot.achievements.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(slot.achievements[i].isRead) << i;
    // Entry 4 was never selected, so it must stay unread: selecting an entry marks it.
    EXPECT_FALSE(slot.achievements[4].isRead);
}

TEST_F(JournalRun, TheGridAndADetailPanelAreLegibleInEnglishAndChinese) {
    for (const char* language : {"English", "Chinese"}) {
        SCOPED_TRACE(language);
        // The language is chosen before Load, so the level and its journal are built with it.
        ASSERT_TRUE(Localization::SetCurrentLanguage(language));
        ASSERT_TRUE(RenderDevice::Get().Open(1280, 720));
        RenderDevice::Get().SetDrawing(false);
        Load();
        QAVDataManager* dm = QAVDataManager::Instance();
        // Entries 6 of the obstacles and 1 of the mementos are among those unlocked, because the
        // shots below select them and need real details instead of question marks. Everything is
        // set before Pause opens the journal.
        for (int i : {0, 1, 2, 6, 9, 12}) dm->obstacles[i]->isUnlocked = true;
        for (int i : {0, 1, 3}) dm->mementos[i]->isUnlocked = true;
        dm->talents[0]->isUnlocked = true;
        dm->SetTimePlayed(3725);
        dm->SetNumTotalDeaths(17);
        QAVGameManager::InstanceQAV()->Pause(QAVGameManager::PauseType::Data);
        ScreenData* journal = Journal();
        ASSERT_TRUE(journal && journal->isShown());
        Frames(40, kDt);  // past the entrance
        // The entry is -1 for the statistics, where neither cast below matches and nothing is
        // selected.
        struct Shot {
            const char* name;
            int panel, entry;
        } shots[] = {{"grid", 3, 6}, {"detail", 1, 1}, {"stats", 4, -1}};
        for (const Shot& s : shots) {
            journal->ChangePanel(s.panel);
            Frames(1, kDt);  // a list's first start selects its first entry
            // Selecting comes after the frame above, or the list's own first selection would
            // replace this one.
            if (auto* grid = dynamic_cast<ScreenDataPanelObstacles*>(journal->panels[s.panel].get()))
                grid->gridMenu->SelectItem(s.entry);
            if (auto* list = dynamic_cast<ScreenDataPanelMemento*>(journal->panels[s.panel].get()))
                list->listMenu->SelectItem(s.entry);
            Frames(2, kDt);
            // Drawing is on for just the frame that is saved and sampled.
            RenderDevice::Get().SetDrawing(true);
            Frames(1, kDt);
            RenderDevice::Get().SetDrawing(false);
            const std::string file =
                (fs::path(VOVIV_BINARY).parent_path() / ("journal-" + std::string(s.name) + "-" + language + ".png")).string();
            std::string error;
            ASSERT_TRUE(RenderDevice::Get().SavePng(file, &error)) << error;
            int ink = 0, gold = 0;
            // Every second pixel both ways gives 640 x 360 = 230400 samples; more than 200 must
            // come close to each colour. The two colours can't both match one pixel, as their blue
            // values, 223 and 48, lie further apart than the tolerance.
            for (int y = 0; y < 720; y += 2)
                for (int x = 0; x < 1280; x += 2) {
                    Color c = RenderDevice::Get().ReadPixel(x, y);
                    auto near = [&](int r, int g, int b) {
                        return std::abs(int(c.r * 255) - r) < 24 && std::abs(int(c.g * 255) - g) < 24 &&
                               std::abs(int(c.b * 255) - b) < 24;
                    };
                    ink += near(0xF3, 0xEE, 0xDF);
                    gold += near(0xF2, 0xC2, 0x30);
                }
            EXPECT_GT(ink, 200) << s.name;
            EXPECT_GT(gold, 200) << s.name;
        }
        // The next language starts from an empty scene and engine, with a newly opened device.
        RenderDevice::Get().Close();
        SceneManager::ResetForTests();
        Engine::Get().ResetForTests();
    }
}
