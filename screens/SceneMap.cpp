/*
 * Runs the world map from arrival to departure. Start reads the saved progress to place the
 * player's checkpoint, open nodes and bridges and set the walking bounds, then uncovers the scene.
 * From then on Update freezes the player while a screen is up, FixedUpdate keeps the bridges
 * attached to the floating nodes, and the nodes report roll-overs and selections through the
 * delegates joined in Subscribe. A chosen run is written to Globals first and then goes through
 * Leave, whose routine raises isHalted, fades to white and requests the next scene.
 */
#include "screens/SceneMap.hpp"

#include "screens/ButtonMenu.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "edition/HostCallAndroid.hpp"
#include "gameplay/AbstractBackground.hpp"
#include "gameplay/QAVCheckPoint.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/SceneRequest.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/core/Transform.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/input/Input.hpp"
#include "platform/tween/NamedTween.hpp"
#include "screens/ButtonMenu.hpp"
#include "screens/SceneMapBridge.hpp"
#include "screens/SceneMapStage.hpp"
#include "screens/ScreenData.hpp"
#include "screens/ScreenFader.hpp"
#include "screens/ScreenGoldfishMode.hpp"
#include "screens/ScreenMenuMap.hpp"
#include "screens/ScreenOptions.hpp"
#include "screens/ScreenSelectLevel.hpp"
#include "screens/ScreenSelectStoryMode.hpp"
#include "screens/ScreenSpecialRun.hpp"
#include "state/AchievementManager.hpp"
#include "state/GameConfig.hpp"
#include "state/Globals.hpp"
#include "state/MathUtil.hpp"
#include "state/PlayerData.hpp"
#include "state/QAVDataManager.hpp"
#include "state/StageData.hpp"

REGISTER_COMPONENT(SceneMap);

namespace {
bool Shown(const QAVGUI* s) { return s && s->isShown(); }

// Moves an object sideways only; its height and depth stay as placed.
void SetX(GameObject* go, float x) {
    if (!go) return;
    Vector3 p = go->transform().position();
    go->transform().SetPosition(Vector3(x, p.y, p.z));
}

float XOf(const Ref<GameObject>& go) { return go ? go->transform().position().x : 0; }

bool UnlockAll() { return GameConfig::Instance() && GameConfig::Instance()->unlockAllFeatures(); }

const char* TypeName(Globals::GameType t) {
    switch (t) {
        case Globals::GameType::SpeedRunMode: return "speed";
        case Globals::GameType::RealityRunMode: return "reality";
        default: return "story";
    }
}

void TraceRunStart(int stage, int level) {
    Trace::Event("run_start").Str("type", TypeName(Globals::gameType)).Int("stage", stage).Int("level", level);
}
}  // namespace

// This is an index, not a count: with 5 stages and everything unlocked it is 4. With no data
// manager it is 0, which leaves the first node open, and an empty stage list under the unlock
// gives -1, which opens none.
int SceneMap::MaxOpenNode() {
    QAVDataManager* dm = QAVDataManager::Instance();
    if (!dm) return 0;
    if (UnlockAll()) return static_cast<int>(dm->stages.size()) - 1;
    return dm->GetMaxStageUnlockedIndex();
}

// Moves the checkpoint, not the player. It has to happen in Start, ahead of the level manager that
// spawns the player there.
void SceneMap::SetNodeX(const Ref<SceneMapStage>& node) {
    if (checkpoint && node) SetX(checkpoint->gameObject(), node->transform().position().x);
}

void SceneMap::Start() {
    // Comes first because UnlockAll, used further down, reads this configuration.
    if (GameConfig* gc = GameConfig::Instance()) gc->Init();
    if (screenData) screenData->hideOnButtonCancel = true;
    if (screenSelectLevel)
        screenSelectLevel->LevelSelected = ScreenSelectLevel_LevelSelected(this, &SceneMap::ScreenSelectLevel_Level_Selected);
    // Everything is hidden before the branch below may show the special-run screen; the other way
    // round that screen would be closed again.
    for (QAVGUI* s : Screens())
        if (s) s->Hide();

    QAVDataManager* dm = QAVDataManager::Instance();
    if (dm)
        if (AchievementManager* am = dm->GetComponent<AchievementManager>()) {
            am->CheckBeatTheGame();
            am->CheckDeathAllStages();
            am->CheckUnlockMementosAllStages();
            am->CheckUnlockObstaclesAllStages();
            am->CheckSteamAchievements();
        }

    const int nodeCount = static_cast<int>(stages.size());
    const bool completed = dm && dm->playerData && dm->playerData->hasCompletedGame;
    // After a speed or reality run the player is put back at the special node with its screen
    // already open, on panel 0 for speed runs and panel 1 otherwise.
    if (Globals::gameType != Globals::GameType::StoryMode) {
        SetNodeX(stageSpecial);
        if (screenSpecialRun) {
            screenSpecialRun->Show();
            screenSpecialRun->ChangePanel(Globals::gameType == Globals::GameType::SpeedRunMode ? 0 : 1);
        }
    } else if (nodeCount > 0) {
        int i = Globals::currentStageIndex;
        // A negative index means no stage has been picked yet. A finished game then starts at node
        // 0, an unfinished one at the furthest unlocked stage: with index -1 and stage 3 unlocked,
        // the checkpoint goes to node 3.
        if (i < 0) i = completed ? 0 : (dm ? dm->GetMaxStageUnlockedIndex() : 0);
        SetNodeX(stages[MathUtil::ClampIndex(i, nodeCount)]);
    }

    for (Ref<AbstractBackground>& b : backgrounds)
        if (b) {
            // The backgrounds are all active but faded to nothing; Stage_OnRollOver later brings
            // up the one whose index matches the node.
            b->gameObject()->SetActive(true);
            NamedTween::FadeTo(b->gameObject(), {{"alpha", 0.f}, {"time", 0.f}});
        }

    // Bridge i leads to node i + 1, so it needs the stricter test. With max = 2, nodes 0, 1 and 2
    // are enabled but only bridges 0 and 1 are shown. Locked nodes stay visible and darkened,
    // while locked bridges are switched off.
    const int max = MaxOpenNode();
    for (int i = 0; i < nodeCount; ++i)
        if (stages[i]) stages[i]->SetEnabled(i <= max);
    for (int i = 0; i < static_cast<int>(bridges.size()); ++i)
        if (bridges[i]) bridges[i]->gameObject()->SetActive(i < max);

    // Beating the first stage, finishing the game or the unlock setting is each enough to open the
    // special node. FixedUpdate reads this flag too, so it must match what is shown here.
    const bool stage0Beaten = dm && !dm->stages.empty() && dm->stages[0] && dm->stages[0]->isBeaten();
    isSpecialStageUnlocked = stage0Beaten || completed || UnlockAll();
    if (isSpecialStageUnlocked) {
        if (bridgeSpecial) bridgeSpecial->SetEnabled(true);
        if (stageSpecial) stageSpecial->SetEnabled(true);
    } else {
        if (bridgeSpecial) bridgeSpecial->gameObject()->SetActive(false);
        if (stageSpecial) stageSpecial->gameObject()->SetActive(false);
    }

    if (nodeCount > 0) {
        // The walking range runs from the start point of the leftmost open node, the special one
        // if it is unlocked, to the end point of the last open node. A node without such a point
        // puts its bound at x = 0.
        const Ref<SceneMapStage>& last = stages[MathUtil::ClampIndex(max, nodeCount)];
        if (last) SetX(rightBound.get(), XOf(last->bridgePointEnd));
        const Ref<SceneMapStage>& left = isSpecialStageUnlocked && stageSpecial ? stageSpecial : stages[0];
        if (left) SetX(leftBound.get(), XOf(left->bridgePointStart));
    }

    // Saved after the achievement checks, so a change they make to the saved data is included.
    if (dm) dm->SaveData();
    if (screenFader) screenFader->FadeOut(1, Globals::lastFaderColor);
}

// Adding and removing share one path so that the two stay matched. Removal relies on a delegate
// rebuilt from the same object and method being equal to the one added.
void SceneMap::Subscribe(bool on) {
    std::vector<SceneMapStage*> all;
    for (Ref<SceneMapStage>& s : stages)
        if (s) all.push_back(s.get());
    if (stageSpecial) all.push_back(stageSpecial.get());
    for (SceneMapStage* s : all) {
        SceneMapStage_OnRollOver over(this, &SceneMap::Stage_OnRollOver);
        SceneMapStage_OnRollOut out(this, &SceneMap::Stage_OnRollOut);
        SceneMapStage_Selected sel(this, &SceneMap::Stage_Selected);
        if (on) {
            s->OnRollOver.Add(over);
            s->OnRollOut.Add(out);
            s->Selected.Add(sel);
        } else {
            s->OnRollOver.Remove(over);
            s->OnRollOut.Remove(out);
            s->Selected.Remove(sel);
        }
    }
}

void SceneMap::OnEnable() { Subscribe(true); }
void SceneMap::OnDisable() { Subscribe(false); }

// The one list of the map's screens: Start hides them and AnyScreenUp polls them. A new screen has
// to be added here, and the array size raised, or it will not freeze the player. Entries can be
// null, so callers test each one.
std::array<QAVGUI*, 7> SceneMap::Screens() const {
    return {screenMenuMap.get(),      screenOptions.get(),         screenData.get(),     screenSelectLevel.get(),
            screenGoldfishMode.get(), screenSelectStoryMode.get(), screenSpecialRun.get()};
}

bool SceneMap::AnyScreenUp() const {
    // Leaving counts as a screen being up, which keeps the player frozen through the final fade.
    if (isHalted) return true;
    for (const QAVGUI* s : Screens())
        if (Shown(s)) return true;
    return false;
}

void SceneMap::Update() {
    if (textTitleSub) {
        std::string lang = Localization::CurrentLanguage();
        // The search is redone just when the language changes. The second test covers the first
        // frame, when an empty language name would equal the empty stored one and be taken as
        // already handled.
        if (lang != titleLanguage || !titleLanguageSeen) {
            titleLanguage = lang;
            titleLanguageSeen = true;
            // Lower case makes the match ignore capitals, so "English" hides the sub-title. The
            // unsigned char parameter matters because tolower is undefined for negative values.
            std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return std::tolower(c); });
            titleSubShown = lang.find("english") == std::string::npos;
        }
        textTitleSub->SetActive(titleSubShown);
    }
    const bool up = AnyScreenUp();
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    // Freeze and unfreeze are sent on the change, not every frame. While a screen is up both paths
    // return before the keys are read, so M and B cannot open a second one; the frame that
    // unfreezes carries on to them.
    if (isPlayerFrozen) {
        if (up) return;
        isPlayerFrozen = false;
        if (gm) gm->UnFreezeCharacter();
    } else if (up) {
        isPlayerFrozen = true;
        if (gm) gm->FreezeCharacter();
        return;
    }
    if (HostCallAndroid::ExitAsked() || ButtonMenu::ModalUp()) return;  // a question over everything has the keys
    if (Input::GetKeyDown(KeyCode::M)) {
        if (screenMenuMap) screenMenuMap->Show();
        SoundManager::Instance()->Play("sfx_ui_click_2");
    } else if (Input::GetKeyDown(KeyCode::B)) {
        if (screenData) screenData->Show();
    }
}

void SceneMap::FixedUpdate() {
    // Lays a bridge from one node's end point to the next node's start point. It sits at the
    // first, is turned towards the second and is stretched to the gap: from (2, 1) to (6, 4) the
    // differences are 4 and 3, so the distance is 5. Nodes float up and down, so this is repeated
    // each physics step.
    auto follow = [](SceneMapBridge* bridge, const Ref<GameObject>& end, const Ref<GameObject>& start) {
        // A bridge not shown (its stage is still locked) is left where it is.
        if (!bridge || !end || !start || !bridge->gameObject()->activeInHierarchy()) return;
        Vector3 e = end->transform().position();
        Vector3 s = start->transform().position();
        float dx = s.x - e.x, dy = s.y - e.y;
        bridge->SetDistance(std::sqrt(dx * dx + dy * dy));
        bridge->transform().SetPosition(e);
        bridge->transform().SetEulerAngles(Vector3(0, 0, MathUtil::RotationTo(e.x, e.y, s.x, s.y)));
    };
    // Written as i + 1 < size because size() - 1 would wrap round to a huge value on an empty
    // list.
    for (size_t i = 0; i + 1 < stages.size() && i < bridges.size(); ++i)
        if (stages[i] && stages[i + 1]) follow(bridges[i].get(), stages[i]->bridgePointEnd, stages[i + 1]->bridgePointStart);
    if (isSpecialStageUnlocked && stageSpecial && !stages.empty() && stages[0])
        follow(bridgeSpecial.get(), stageSpecial->bridgePointEnd, stages[0]->bridgePointStart);
}

void SceneMap::Stage_OnRollOver(SceneMapStage* stage) {
    // The special node is not in stages, so it leaves i at -1. No background matches that, so all
    // of them fade out, and no node event is traced.
    int i = -1;
    for (size_t k = 0; k < stages.size(); ++k)
        if (stage && stages[k].get() == stage) i = static_cast<int>(k);
    if (i >= 0) Trace::Event("map_node").Int("index", i);
    for (size_t k = 0; k < backgrounds.size(); ++k)
        if (backgrounds[k])
            NamedTween::FadeTo(backgrounds[k]->gameObject(),
                               {{"alpha", static_cast<int>(k) == i ? 1.f : 0.f}, {"time", 0.3f}});
}

void SceneMap::Stage_Selected(SceneMapStage* stage) {
    if (isPlayerFrozen) return;
    int i = -1;
    for (size_t k = 0; k < stages.size(); ++k)
        if (stage && stages[k].get() == stage) i = static_cast<int>(k);
    // A node outside the list is taken as the special one and opens the run screen instead of the
    // level list.
    if (i < 0) {
        Debug::Log("dakai");
        if (screenSpecialRun) screenSpecialRun->Show();
        if (ScreenRunUIColler* touch = ScreenRunUIColler::instance()) touch->Onint();
        return;
    }
    int maxLevel = 0;
    if (QAVDataManager* dm = QAVDataManager::Instance()) {
        maxLevel = dm->GetStageMaxLevelIndex(i);
        if (UnlockAll() && i < static_cast<int>(dm->stages.size()) && dm->stages[i])
            maxLevel = static_cast<int>(dm->stages[i]->levels.size());
    }
    if (screenSelectLevel) screenSelectLevel->Show(i, maxLevel);
    SoundManager::Instance()->Play("sfx_ui_in");
}

// Once leaving, a second start would change the run the first one set up.
void SceneMap::GoPlayStoryMode(int stageIndex, int levelIndex) {
    if (isHalted) return;
    QAVDataManager* dm = QAVDataManager::Instance();
    // All the checks come before the first write to Globals, so a bad stage or level leaves the
    // current run as it was.
    if (!dm || stageIndex < 0 || stageIndex >= static_cast<int>(dm->stages.size()) || !dm->stages[stageIndex]) return;
    const auto& levels = dm->stages[stageIndex]->levels;
    if (levelIndex < 0 || levelIndex >= static_cast<int>(levels.size()) || !levels[levelIndex]) return;
    Globals::isStageStartedAtBeginning = levelIndex == 0;
    std::string scene = Globals::GetSceneMapping(levels[levelIndex]->sceneName);
    // InitGame is given the level before the one to play: level 3 passes 2 and level 0 passes -1,
    // the value the other two modes also use for a fresh start. The trace gets the real level.
    Globals::InitGame(Globals::GameType::StoryMode, stageIndex, levelIndex - 1);
    TraceRunStart(stageIndex, levelIndex);
    Leave(scene);
}

void SceneMap::GoPlaySpeedRunMode(int stageIndex) {
    if (isHalted) return;
    Globals::InitGame(Globals::GameType::SpeedRunMode, stageIndex, -1);
    // The trace reads the type from Globals::gameType, so it has to follow InitGame, which is
    // handed that type.
    TraceRunStart(stageIndex, 0);
    Leave("ScenePreLevel");
}

void SceneMap::GoPlayRealityRunMode() {
    if (isHalted) return;
    std::string scene;
    // A reality run starts from the first level of the first stage, whichever node the player
    // stands on.
    if (QAVDataManager* dm = QAVDataManager::Instance())
        if (!dm->stages.empty() && dm->stages[0] && !dm->stages[0]->levels.empty() && dm->stages[0]->levels[0])
            scene = Globals::GetSceneMapping(dm->stages[0]->levels[0]->sceneName);
    Globals::InitGame(Globals::GameType::RealityRunMode, 0, -1);
    TraceRunStart(0, 0);
    Leave(scene);
}

void SceneMap::ScreenSelectLevel_Level_Selected(int stageIndex, int levelIndex) { GoPlayStoryMode(stageIndex, levelIndex); }

void SceneMap::MenuJournalSelected() {
    // The map menu closes before the next screen opens, so the two are not stacked; the handlers
    // below keep the same order.
    if (screenMenuMap) screenMenuMap->Hide();
    if (screenData) screenData->Show();
}
void SceneMap::MenuOptionsSelected() {
    if (screenMenuMap) screenMenuMap->Hide();
    if (screenOptions) screenOptions->Show();
}
void SceneMap::MenuGoldfishModeSelected() {
    if (screenMenuMap) screenMenuMap->Hide();
    if (screenSelectStoryMode) screenSelectStoryMode->Show();
}
void SceneMap::MenuExitSelected() {
    if (screenMenuMap) screenMenuMap->Hide();
    Leave("SceneMainMenu");
}

void SceneMap::OnClickShowMenu() {
    if (screenMenuMap) screenMenuMap->Show();
    SoundManager::Instance()->Play("sfx_ui_click_2");
}
void SceneMap::OnSelectMap() { OnClickShowMenu(); }

void SceneMap::Leave(const std::string& nextSceneName) {
    if (isHalted) return;  // one departure
    StartCoroutine("GotoLoadingCo", GotoLoadingCo(nextSceneName));
}

// The scene name is copied because the caller's string may be gone after the wait. The wait equals
// the fade time, so the request goes out under a white screen, and lastFaderColor lets the next
// scene uncover from the same colour. The main menu is reached through the blank loading scene,
// everything else through SceneLoading.
Routine SceneMap::GotoLoadingCo(std::string nextSceneName) {
    isHalted = true;
    Globals::lastFaderColor = Color::white();
    if (screenFader) screenFader->FadeIn(0.6f, Color::white());
    co_await WaitForSeconds{0.6f};
    const std::string loading = nextSceneName == "SceneMainMenu" ? "SceneLoadingBlank" : "SceneLoading";
    SceneRequest{nextSceneName, loading, Globals::lastFaderColor}.Send();
}

// Only references set up in the scene are listed. Run-time flags such as isHalted and
// isPlayerFrozen are left out and start from their defaults in the header.
void SceneMap::Fields(Archive& a) {
    a("screenFader", screenFader)("textTitleSub", textTitleSub)("screenMenuMap", screenMenuMap)("screenOptions", screenOptions);
    a("screenData", screenData)("screenSelectLevel", screenSelectLevel)("screenGoldfishMode", screenGoldfishMode);
    a("screenSelectStoryMode", screenSelectStoryMode)("screenSpecialRun", screenSpecialRun)("backgrounds", backgrounds);
    a("stages", stages)("bridges", bridges)("stageSpecial", stageSpecial)("bridgeSpecial", bridgeSpecial);
    a("checkpoint", checkpoint)("leftBound", leftBound)("rightBound", rightBound);
}

// GoPlayStoryMode has no message here; the level screen reaches it through the LevelSelected
// delegate set in Start.
void SceneMap::DeclareMessages(MessageBinder<SceneMap>& m) {
    m("GoPlaySpeedRunMode", &SceneMap::GoPlaySpeedRunMode)("GoPlayRealityRunMode", &SceneMap::GoPlayRealityRunMode);
    m("MenuJournalSelected", &SceneMap::MenuJournalSelected)("MenuOptionsSelected", &SceneMap::MenuOptionsSelected);
    m("MenuGoldfishModeSelected", &SceneMap::MenuGoldfishModeSelected)("MenuExitSelected", &SceneMap::MenuExitSelected);
    m("OnClickShowMenu", &SceneMap::OnClickShowMenu)("OnSelectMap", &SceneMap::OnSelectMap);
}
