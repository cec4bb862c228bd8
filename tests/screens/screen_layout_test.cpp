// The layout check over the game's own scenes: every screen and panel, in English and in
// Chinese, at 1280x720 and at the smallest and largest resolutions the options offer. Each
// screen is also drawn at 1280x720 into build/screens/ (SCENE-SCREEN-LANGUAGE.png) to be
// looked at side by side.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/GameModeStart.hpp"
#include "platform/core/Camera.hpp"
#include "platform/core/Content.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/render/RenderDevice.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/TextMesh.hpp"
#include "edition/GameTipsStop.hpp"
#include "screens/MenuSelectorMenu.hpp"
#include "screens/Modal.hpp"
#include "screens/QAVGUI.hpp"
#include "screens/QAVGUITabs.hpp"
#include "screens/QAVGUITabsPanel.hpp"
#include "screens/SceneMap.hpp"
#include "screens/SceneMapStage.hpp"
#include "screens/ScreenCredits.hpp"
#include "screens/SceneEnding.hpp"
#include "screens/ScreenData.hpp"
#include "screens/ScreenDead.hpp"
#include "screens/ScreenGrowl.hpp"
#include "screens/SceneSelectSave.hpp"
#include "screens/ScreenLoadGame.hpp"
#include "screens/ScreenSelectLevel.hpp"
#include "screens/ScreenSpecialRun.hpp"
#include "state/GameConfig.hpp"
#include "state/Globals.hpp"
#include "state/LevelData.hpp"
#include "state/QAVDataManager.hpp"
#include "state/RecordLibrary.hpp"
#include "story/CutScene.hpp"
#include "story/Dialogue.hpp"
#include "story/SceneCredits.hpp"
#include "tests/screens/ScreenLayoutCheck.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

constexpr double kDt = 1.0 / 60.0;
const char* const kLanguages[] = {"English", "Chinese (Simplified)"};
// 1280x720 and the options' smallest and largest resolutions (all 16:9).
const int kSizes[][2] = {{1280, 720}, {800, 450}, {1920, 1080}};

// Drops the script in brackets, so file names and fault lines say Chinese and not Chinese
// (Simplified). Other names pass through unchanged.
std::string Short(const std::string& language) { return language.rfind("Chinese", 0) == 0 ? "Chinese" : language; }

// Loads a scene in each language, walks through what it can show, and collects layout faults until
// ExpectNoFaults reports them. Its members are public because free functions and lambdas take part
// in the walk through a reference to it.
class ScreenLayout : public EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(RenderDevice::Get().Open(1280, 720));
        // Drawing stays off while time is run, since hundreds of frames pass between two looks.
        // Shot and Sample switch it on for the single frame they need and off again.
        RenderDevice::Get().SetDrawing(false);
        shots = std::filesystem::path(VOVIV_BUILD_DIR) / "screens";
        std::filesystem::create_directories(shots);
    }
    void TearDown() override {
        RenderDevice::Get().Close();
        // These values outlive the engine, so an unlock or a save slot left from here would leak
        // into the next test in the same process.
        GameConfig::Instance()->_unlockAllFeatures = false;
        Globals::ResetForTests();
        RecordLibrary::Clear();
        EngineTest::TearDown();
    }

    // A fresh game in `language`, `scene` loaded as play reaches it.
    bool Load(const std::string& scene, const std::string& language, const std::string& mode, int slot) {
        // The order counts. The engine and scenes are cleared first, then the folders point at the
        // temporary directory, and only then are preferences and texts reloaded, so that they read
        // from there. The language is chosen after the reload, which could otherwise undo it.
        Engine::Get().ResetForTests();
        SceneManager::ResetForTests();
        Folders::SetPersistentData(data.path());
        Folders::SetApplicationData(data.path());
        PlayerPrefs::Reload();
        Localization::Reload();
        Localization::SetCurrentLanguage(language);
        Globals::ResetForTests();
        RecordLibrary::Clear();
        // The file is written before isInited is cleared, so a config that initializes again finds
        // this run's switch in it.
        Files::WriteAtomic(Files::Join(data.path(), "config.txt"),
                           unlockAll ? "{\"unlockAllFeatures\": true}" : "{}");
        GameConfig::Instance()->isInited = false;
        lang = language;
        sceneName = scene;
        // Slot and mode are set before the scene loads, because its objects may read them as they
        // wake. A slot of -1 or an empty mode skips that step, as for scenes that come before a
        // game is chosen.
        if (slot >= 0) StartInSaveSlot(slot);
        if (!mode.empty()) StartGameMode(mode, scene);
        std::string error;
        // A scene that fails to load is recorded as a failure of its own, and false tells Scene to
        // stop there instead of checking whatever is still loaded.
        if (!SceneManager::LoadNow(scene, &error)) {
            ADD_FAILURE() << scene << ": " << error;
            return false;
        }
        return true;
    }
    void Settle(double seconds) {
        // Rounded, not cut: 0.6 s divided by a sixtieth may come out a hair under 36, and
        // truncation would then lose a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i) Engine::Get().Frame(kDt);
    }
    // Gathers menu entries and pointer buttons into one list for the check. An object that carries
    // both components appears twice.
    static std::vector<GameObject*> Buttons() {
        std::vector<GameObject*> out;
        for (auto* m : FindObjectsOfType<MenuSelectorMenu>()) out.push_back(m->gameObject());
        for (auto* b : FindObjectsOfType<Button>()) out.push_back(b->gameObject());
        return out;
    }
    // The objects handed to the check as rolling: the contents of both kinds of credits, the
    // ending's stamps and its confetti. Credits whose content is not set are passed over.
    static std::vector<GameObject*> Scrolling() {
        std::vector<GameObject*> out;
        for (auto* c : FindObjectsOfType<ScreenCredits>())
            if (c->creditsContent) out.push_back(c->creditsContent.get());
        for (auto* c : FindObjectsOfType<SceneCredits>())
            if (c->credits) out.push_back(c->credits.get());
        for (auto* s : FindObjectsOfType<SceneEndingStamp>()) out.push_back(s->gameObject());
        for (auto* c : FindObjectsOfType<SceneEndingConfetti>()) out.push_back(c->gameObject());
        return out;
    }
    void Shot(const std::string& screen) {
        RenderDevice& dev = RenderDevice::Get();
        dev.SetDrawing(true);
        dev.RenderFrame();
        std::string name = sceneName + "-" + screen + "-" + Short(lang) + ".png";
        // A screen name with a slash in it would otherwise name a directory that does not exist.
        // Two looks with the same scene, screen and language write the same file, and the later
        // one stays.
        std::replace(name.begin(), name.end(), '/', '_');
        dev.SavePng((shots / name).string());
        dev.SetDrawing(false);
    }
    // Pixels of the drawn frame in a box, every few pixels.
    std::vector<Color> Sample(const layout::Box& b) {
        RenderDevice& dev = RenderDevice::Get();
        dev.SetDrawing(true);
        dev.RenderFrame();
        dev.SetDrawing(false);
        std::vector<Color> out;
        // Goes row by row from the top left in steps of 7 pixels. CheckCovers depends on this
        // order and step to work a position back out of an index, so the two have to change
        // together.
        for (int y = static_cast<int>(b.y0); y < b.y1; y += 7)
            for (int x = static_cast<int>(b.x0); x < b.x1; x += 7) out.push_back(dev.ReadPixel(x, y));
        return out;
    }
    // A pop-up hides what is behind its panel: the panel looks the same over an empty scene,
    // and the rest of the screen is dimmed.
    void CheckCovers(const std::string& screen, GameObject* root) {
        // Works by drawing the same moment three ways: as it is, with everything but the pop-up
        // hidden, and with the pop-up alone hidden. No frame of time passes between them, so a
        // difference comes from what was hidden and not from animation.
        auto drawn = layout::Collect(1280, 720);
        const layout::Drawn* panel = layout::PanelOf(drawn, root, 1280, 720);
        layout::Context at{sceneName, screen, Short(lang)};
        // Without a panel there is nothing to compare, so this is reported as a fault and the
        // remaining checks are skipped.
        if (!panel) {
            faults.push_back(at.Where(root->Path()) + "pop-up without a panel");
            return;
        }
        layout::Box inner = panel->box;
        // Takes 12 % off each side, which keeps soft or rounded edges out of the comparison. A
        // panel of 600 x 400 pixels is sampled over its inner 456 x 304.
        const float ix = inner.width() * 0.12f, iy = inner.height() * 0.12f;
        inner = {inner.x0 + ix, inner.y0 + iy, inner.x1 - ix, inner.y1 - iy};
        const layout::Box all{0, 0, 1280, 720};
        std::vector<Color> with = Sample(inner), withAll = Sample(all);
        std::vector<Renderer*> hidden;
        for (auto* r : FindObjectsOfType<Renderer>())
            if (r->enabled() && !layout::Under(r->gameObject(), root)) {
                r->SetEnabled(false);
                hidden.push_back(r);
            }
        std::vector<Color> alone = Sample(inner);
        // The scene has to be back before the next step hides the pop-up, or `behind` would be
        // sampled from an empty picture.
        for (auto* r : hidden) r->SetEnabled(true);
        std::vector<Renderer*> own;
        for (auto* r : FindObjectsOfType<Renderer>())
            if (r->enabled() && layout::Under(r->gameObject(), root)) {
                r->SetEnabled(false);
                own.push_back(r);
            }
        std::vector<Color> behind = Sample(all);
        for (auto* r : own) r->SetEnabled(true);
        int differ = 0;
        for (size_t i = 0; i < with.size() && i < alone.size(); ++i) {
            const Color &a = with[i], &b = alone[i];
            // The three channel differences are added and may come to 0.03, which lets rounding
            // pass: one step of 1/255 in each channel makes about 0.012. A single sample above
            // that is enough for a fault.
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.03f) ++differ;
        }
        if (differ > 0)
            faults.push_back(at.Where(panel->path) + "pop-up panel lets what is behind it show through (" +
                             std::to_string(differ) + " of " + std::to_string(with.size()) + " samples)");
        // Mean brightness with green weighted most and blue least, close to how the eye sees it.
        // An empty list gives 0 and not a division by zero, which happens when the panel fills the
        // whole picture.
        auto light = [](const std::vector<Color>& v) {
            double s = 0;
            for (auto& c : v) s += 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
            return v.empty() ? 0.0 : s / v.size();
        };
        // Beside the panel: what is behind is dimmed, and still shows.
        std::vector<Color> besideWith, besideBehind;
        // Columns per row at a step of 7, rounded up: 1286 / 7 gives 183. Sample 184 is then
        // column 1 of row 1, at pixel (7, 7).
        const size_t perRow = (1280 + 6) / 7;
        for (size_t i = 0; i < withAll.size(); ++i) {
            const int x = 7 * static_cast<int>(i % perRow), y = 7 * static_cast<int>(i / perRow);
            if (panel->box.Contains(static_cast<float>(x), static_cast<float>(y))) continue;
            besideWith.push_back(withAll[i]);
            besideBehind.push_back(behind[i]);
        }
        const double was = light(besideBehind), now = light(besideWith);
        // The picture beside the panel has to keep between 15 % and 80 % of its brightness: from
        // 0.5 it may fall to anything from 0.075 to 0.4. Scenes at 0.05 or darker are left out, as
        // their ratio would say little.
        if (was > 0.05 && now > 0.8 * was)
            faults.push_back(at.Where(root->Path()) + "pop-up does not dim what is behind it");
        if (was > 0.05 && now < 0.15 * was)
            faults.push_back(at.Where(root->Path()) + "pop-up's backdrop hides what is behind it");
    }
    // Checks the screen as it stands at every size, and draws it once.
    void Look(const std::string& screen, GameObject* root, bool popup = false) {
        if (SceneManager::ActiveSceneName() != sceneName) return;  // the scene has handed over
        looked.push_back(sceneName + "/" + screen);
        for (auto& s : kSizes) {
            layout::Context at{sceneName, screen, Short(lang), s[0], s[1]};
            auto found = layout::Check(at, layout::Collect(s[0], s[1]), root, Buttons(), Scrolling());
            faults.insert(faults.end(), found.begin(), found.end());
        }
        // The loop has just measured at 1920x1080, so the camera goes back to the size of the open
        // device before pixels are compared or saved.
        Camera::SetPixelSize(1280, 720);
        if (popup && root) CheckCovers(screen, root);
        Shot(screen);
    }
    // Shows each screen the scene holds, one at a time, and each panel of a tabbed one.
    void LookAtScreens() {
        // Asks for inactive objects as well, since a hidden screen switches its own object off and
        // would not be found otherwise.
        std::vector<QAVGUI*> screens = FindObjectsOfType<QAVGUI>(true);
        for (QAVGUI* s : screens) {
            // A screen that is already up was checked with the scene as a whole. Opening and then
            // hiding it here would also change what the later screens are seen over.
            if (s->isShown()) continue;
            GameObject* go = s->gameObject();
            // The parent's name goes in front, so that pop-ups with the same name under different
            // screens get separate pictures and fault lines.
            const std::string name =
                (go->transform().parent() ? go->transform().parent()->gameObject()->name + "." : "") + go->name;
            // A pop-up of a screen opens over its screen.
            std::vector<QAVGUI*> under;
            // Climbs from the pop-up to the root and puts each hidden screen at the front, so they
            // are opened from the outermost inwards. One that is already shown is not listed, and
            // so is not hidden afterwards either.
            for (Transform* t = go->transform().parent(); t; t = t->parent())
                if (auto* outer = t->gameObject()->GetComponent<QAVGUI>(); outer && !outer->isShown())
                    under.insert(under.begin(), outer);
            for (QAVGUI* outer : under) Open(outer);
            if (!Open(s)) continue;
            // Twice the 0.3 s that a screen's overlay takes to fade in, so the picture is taken at
            // rest and not half faded.
            Settle(0.6);
            const bool popup = dynamic_cast<Modal*>(s) != nullptr;
            if (auto* tabs = dynamic_cast<QAVGUITabs*>(s); tabs && !tabs->panels.empty()) {
                for (size_t i = 0; i < tabs->panels.size(); ++i) {
                    // Panels are switched by index and without a key press. Each one is looked at
                    // under its own name, and the shared frame of the screen is checked again with
                    // each.
                    tabs->ChangePanel(static_cast<int>(i));
                    Settle(0.2);
                    Look(name + "-" + tabs->panels[i]->name, go);
                }
            } else {
                Look(name, go, popup);
            }
            // The death screen's advert offer, as Revive opens it.
            if (auto* dead = dynamic_cast<ScreenDead*>(s); dead && dead->VideoUI) {
                // The offer is switched on directly and looked at as a pop-up, so its panel must
                // be opaque and must dim the death screen behind it. It is put away before the
                // screen itself is hidden.
                dead->VideoUI->SetActive(true);
                Settle(0.3);
                Look(name + "-Advert", dead->VideoUI.get(), true);
                dead->VideoUI->SetActive(false);
            }
            s->Hide();
            for (QAVGUI* outer : under) outer->Hide();
            Settle(0.2);
        }
    }
    // Shows a screen as play does where it needs more than Show().
    bool Open(QAVGUI* s) {
        QAVDataManager* data = QAVDataManager::Instance();
        std::shared_ptr<LevelData> level;
        // Finds the record of the level being looked at. In a scene that is not a level it stays
        // null, and the branches that cannot do without it give up.
        for (auto& l : data->levels)
            if (l && l->sceneName == sceneName) level = l;
        if (auto* dead = dynamic_cast<ScreenDead*>(s)) {
            // The death screen takes the level and a cause of death. The first known obstacle
            // stands for the cause, or null if there are none.
            dead->Show(level, data->obstacles.empty() ? nullptr : data->obstacles.front());
            Settle(2.5);
            return true;
        }
        if (auto* growl = dynamic_cast<ScreenGrowl*>(s)) {
            // Returning false makes LookAtScreens pass over the screen, which is how a title card
            // in a scene without a level record is left out.
            if (!level) return false;
            growl->Show();
            growl->GrowlLevel(level, 0);
            Settle(2.2);  // the card slides in over 2 s
            return true;
        }
        if (auto* select = dynamic_cast<ScreenSelectLevel*>(s)) {
            SceneMap* map = FindObjectOfType<SceneMap>();
            if (!map || map->stages.empty()) return false;
            // The map opens this screen itself once a stage is picked, so the stage's details are
            // filled in as they would be in play. The result then depends on whether the map
            // really did open it.
            map->Stage_Selected(map->stages[1].get());
            return select->isShown();
        }
        if (auto* load = dynamic_cast<ScreenLoadGame*>(s)) {
            SceneSelectSave* select = FindObjectOfType<SceneSelectSave>();
            if (!select) return false;
            // Has to be set before SaveSlotSelected, which acts on the current slot.
            select->currentSlotIndex = 0;  // the slot the run plays in
            select->SaveSlotSelected();
            return load->isShown();
        }
        if (auto* special = dynamic_cast<ScreenSpecialRun*>(s)) {
            SceneMap* map = FindObjectOfType<SceneMap>();
            if (!map || !map->stageSpecial) return false;
            // The special stage goes through the same call as an ordinary one, and the map decides
            // which screen it opens.
            map->Stage_Selected(map->stageSpecial.get());
            return special->isShown();
        }
        s->Show();
        return true;
    }
    // The scene's dialogues, line by line, with their speakers' pictures.
    void LookAtDialogues() {
        for (CutScene* cut : FindObjectsOfType<CutScene>(true)) {
            // Cut-scenes without any lines have nothing to lay out and are not started.
            if (!cut->dialogue || cut->dialogue->dialogues.empty()) continue;
            cut->StartCutScene();
            const size_t lines = cut->dialogue->dialogues.size();
            for (size_t i = 0; i < lines; ++i) {
                Settle(2.0);
                // No root is given, so the whole picture is checked and not one screen's part of
                // it. The line's index in the name tells the pictures of one cut-scene apart.
                Look(cut->gameObject()->name + "-" + std::to_string(i), nullptr);
                cut->Proceed();
            }
            // Stopped and then switched off, so that no speaker or text of it remains in the looks
            // that follow.
            cut->StopCutScene();
            cut->gameObject()->SetActive(false);  // the screens below are never opened during a cut-scene
            Settle(0.3);
        }
    }
    // The advert offer a level shows after a death, then put away as a refusal would.
    void LookAtOffers() {
        for (GameTipsStop* tips : FindObjectsOfType<GameTipsStop>(true)) {
            // A level may have the component without its panel, and then there is no offer to
            // show.
            GameObject* panel = tips->gabegin.get();
            if (!panel) continue;
            panel->SetActive(true);
            Settle(0.6);
            Look("GameTips", panel, true);
            panel->SetActive(false);
        }
    }
    // Every screen of `scene` in both languages.
    void Scene(const std::string& scene, const std::string& mode = "", int slot = -1, double settle = 1.0,
               const std::function<void(ScreenLayout&)>& more = {}) {
        // Each language starts from a newly loaded scene, so whatever the walk opened or switched
        // off in the first cannot affect the second. The bare scene is looked at first, before the
        // walk disturbs it, and the screens come last, when the cut-scenes are out of the way.
        for (const char* language : kLanguages) {
            if (!Load(scene, language, mode, slot)) return;
            Settle(settle);
            Look("Scene", nullptr);
            LookAtDialogues();
            LookAtOffers();
            if (more) more(*this);
            LookAtScreens();
        }
    }
    // Called once at the end of a test, so one run lists the faults of its scenes, languages and
    // sizes together instead of stopping at the first.
    void ExpectNoFaults() {
        std::string all;
        for (auto& f : faults) all += "  " + f + "\n";
        EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:\n" << all;
    }

    // Takes the place of the player's folder for saves, preferences and config, so a run neither
    // reads nor changes the real ones.
    TempDir data;
    bool unlockAll = false;  // every stage and run open, as the developer switch does
    std::filesystem::path shots;
    std::string lang, sceneName;
    // `faults` grows through all the Scene calls of a test and is never emptied between them.
    std::vector<std::string> faults, looked;
};

TEST_F(ScreenLayout, FrontEnd) {
    // The consent picture is taken 2.5 s after the first look, about 3.5 s into the scene, so the
    // two show different moments of it.
    Scene("SceneStartup", "", -1, 1.0, [](ScreenLayout& t) {
        t.Settle(2.5);
        t.Look("Consent", nullptr);
    });
    Scene("SceneSplash", "", -1, 1.0);
    Scene("SceneMainMenu", "", -1, 3.0, [](ScreenLayout& t) {
        if (GameObject* menu = GameObject::Find("MainMenu")) {
            // The info pop-up is opened by message, then found by its path under the menu and
            // checked as a pop-up. It is closed again so that it does not lie over the screens
            // looked at next.
            menu->SendMessage("ShowInfo");
            t.Settle(0.6);
            t.Look("PopupInfo", GameObject::Find("MainMenu/PopupInfo"), true);
            menu->SendMessage("HideInfo");
            t.Settle(0.3);
        }
    });
    Scene("SceneSelectSave", "", 0, 2.0);
    ExpectNoFaults();
}

TEST_F(ScreenLayout, WorldMap) {
    // Has to be set before Scene, because Load writes it into the config file that the map then
    // starts from.
    unlockAll = true;
    Scene("SceneMap", "normal", 0, 2.0);
    ExpectNoFaults();
}

// The journal opened while the level's title card is up.
void JournalOverTitleCard(ScreenLayout& t) {
    // Looks at two full screens at once, which LookAtScreens does not do as it shows them one at a
    // time. In a level that lacks the card, the journal or a record it returns without a look and
    // without a failure.
    ScreenGrowl* growl = FindObjectOfType<ScreenGrowl>(true);
    ScreenData* journal = FindObjectOfType<ScreenData>(true);
    std::shared_ptr<LevelData> level;
    for (auto& l : QAVDataManager::Instance()->levels)
        if (l && l->sceneName == t.sceneName) level = l;
    if (!growl || !journal || !level) return;
    growl->Show();
    growl->GrowlLevel(level, 0);
    t.Settle(2.2);
    journal->Show();
    t.Settle(0.6);
    t.Look("JournalOverTitleCard", journal->gameObject());
    // Closed in the reverse of the order they were opened, leaving the scene as the next step
    // expects it.
    journal->Hide();
    growl->Hide();
    t.Settle(0.2);
}

// The levels, a stage a test so that they run side by side.
TEST_F(ScreenLayout, LevelsOfStages0And1) {
    // Each level is loaded twice, once per language, into slot 0 in normal mode, and the journal
    // look is added before its other screens.
    for (const char* level : {"SceneLevel0", "SceneLevel1a", "SceneLevel1b", "SceneLevel1c", "SceneLevel1d"})
        Scene(level, "normal", 0, 1.0, JournalOverTitleCard);
    ExpectNoFaults();
}

TEST_F(ScreenLayout, LevelsOfStage2) {
    for (const char* level : {"SceneLevel2a", "SceneLevel2b", "SceneLevel2c", "SceneLevel2d", "SceneLevel2e", "SceneLevel2f",
                              "SceneLevel2f2"})
        Scene(level, "normal", 0, 1.0, JournalOverTitleCard);
    ExpectNoFaults();
}

TEST_F(ScreenLayout, LevelsOfStages5And6) {
    for (const char* level : {"SceneLevel5a", "SceneLevel5b", "SceneLevel5c", "SceneLevel5d", "SceneLevel5f", "SceneLevel6a"})
        Scene(level, "normal", 0, 1.0, JournalOverTitleCard);
    ExpectNoFaults();
}

// The story scenes and cinematics, early and late in their run.
TEST_F(ScreenLayout, Story) {
    // The scene is looked at after 2 s and again at least 4 s later. If it has handed over to
    // another scene by then, Look drops the second picture.
    auto later = [](ScreenLayout& t) {
        t.Settle(4.0);
        t.Look("Later", nullptr);
    };
    for (const char* scene : {"SceneStoryIntro", "SceneCinematicLift", "SceneCinematicIntro", "SceneCinematicDrowning1",
                              "SceneCinematicDrowning2", "SceneCinematicDrowning3", "SceneCinematicVuraviFall",
                              "SceneCinematicInTheEnd", "ScenePreLevel", "SceneCredits"})
        Scene(scene, "normal", 0, 2.0, later);
    ExpectNoFaults();
}

TEST_F(ScreenLayout, LoadingAndResults) {
    // Half a second is enough to see these while they are still up, where a longer wait could find
    // the next scene in their place.
    for (const char* scene : {"SceneLoadingBlank", "SceneLoading", "SceneLoadingLevel"}) Scene(scene, "normal", 0, 0.5);
    Scene("SceneEnding", "normal", 0, 6.0);
    // The run endings are entered in the mode they belong to, so that their results are set up as
    // after such a run.
    Scene("SceneEndingSpeedRun", "speedrun", 0, 6.0);
    Scene("SceneEndingRealityRun", "reality", 0, 6.0);
    Scene("SceneAllGameEnding", "normal", 0, 6.0);
    Scene("SceneEndingEnding", "normal", 0, 6.0);
    ExpectNoFaults();
}

TEST_F(ScreenLayout, DeveloperScenes) {
    for (const char* scene : {"SceneTestAttackingAlphabets", "SceneTestAutoAlign", "SceneTestData",
                              "SceneTestOrbittingFeelings", "SceneTestSFXPitch", "SceneTestSnake"})
        Scene(scene, "", -1, 1.0);
    ExpectNoFaults();
}

}  // namespace

namespace {

// The death certificate's photo is the level record's snapshot: every level names one that is drawn.
TEST_F(EngineTest, EveryLevelRecordNamesADrawnSnapshot) {
    std::ifstream in(Content::PathOf("records/levels.json"));
    // With exceptions turned off, a missing or broken file gives a discarded value and not a
    // throw. The next line then fails the test plainly.
    const auto levels = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(levels.is_object());
    int named = 0;
    for (auto& level : levels["records"]) {
        const std::string id = level.value("id", ""), snapshot = level.value("snapshot", "");
        EXPECT_FALSE(snapshot.empty()) << id << " names no snapshot";
        const SpriteArt* art = SpriteTable::Find(snapshot);
        // Stops the test here instead of going on, since `art` is dereferenced on the next line.
        ASSERT_NE(art, nullptr) << id << ": no sprite " << snapshot;
        ASSERT_FALSE(art->frames.empty()) << snapshot << " has no drawing";
        // A snapshot may have several frames, and each needs its picture file under art/, not just
        // the first.
        for (auto& frame : art->frames) EXPECT_TRUE(Content::Exists("art/" + frame)) << frame;
        ++named;
    }
    // Guards against passing on an empty list, where the loop would have checked nothing.
    EXPECT_GT(named, 30);
}

}  // namespace
