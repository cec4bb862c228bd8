/*
 * Runs the choice of a level within one stage and fills two side panels for it. Show with a stage
 * goes through SetStage to SelectLevelIndex, which the key, axis and message moves also reach, so
 * the panels are refreshed in that one place. Where a mini map was spawned it decides the indices
 * and the screen copies them back; otherwise the screen bounds them itself. The final choice
 * leaves through the LevelSelected delegate. The record panel's Awake must have built its slots
 * before SetLevel can show mementos in them.
 */
#include "screens/ScreenSelectLevel.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/audio/SoundManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Template.hpp"
#include "platform/core/Transform.hpp"
#include "platform/input/Input.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/MapLevels.hpp"
#include "screens/MenuInput.hpp"
#include "state/DateTimeUtils.hpp"
#include "state/ItemData.hpp"
#include "state/LevelData.hpp"
#include "state/QAVDataManager.hpp"
#include "state/StageData.hpp"
#include "state/StringUtil.hpp"

REGISTER_COMPONENT(ScreenSelectLevel);
REGISTER_COMPONENT(ScreenSelectLevelInfo);
REGISTER_COMPONENT(ScreenSelectLevelRecord);

namespace {
const StageData* StageAt(int i) {
    QAVDataManager* dm = QAVDataManager::Instance();
    if (!dm || i < 0 || i >= static_cast<int>(dm->stages.size())) return nullptr;
    return dm->stages[i].get();
}
void Text(const Ref<TextMesh>& t, std::string s) {
    if (t) t->SetText(std::move(s));
}
void Active(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
void Play(const char* name) { SoundManager::Instance()->Play(name); }
}  // namespace

// Info panel.

std::string ScreenSelectLevelInfo::TimeOfDay(int hours, int minutes) {
    // Hour 12 is kept apart because 12 % 12 would print 00. Hour 15 gives 03 with "p.m.", and hour
    // 0 prints as 00 with "a.m.". Adding 12 before the second modulo brings a negative hour into
    // range: -1 becomes 11.
    int h = hours == 12 ? 12 : ((hours % 12) + 12) % 12;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d %s", h, minutes, hours <= 11 ? "a.m." : "p.m.");
    return buf;
}

// Keeps the laid-out positions, because SetLevel overwrites localPosition. Without them the
// offsets of each level shown would add up.
void ScreenSelectLevelInfo::Awake() {
    if (rowLocation) {
        Vector3 p = rowLocation->transform().localPosition;
        rowLocation_initPosition = Vector2(p.x, p.y);
    }
    if (rowTime) {
        Vector3 p = rowTime->transform().localPosition;
        rowTime_initPosition = Vector2(p.x, p.y);
    }
}

void ScreenSelectLevelInfo::SetLevel(const LevelData* level) {
    if (!level) return;
    Active(iconGoldfishMode, false);
    Active(iconNarrativeMode, false);
    // At most one icon shows, and goldfish comes first: the narrative flag is tested only when
    // isBeatenWithoutGoldfish is set. An unbeaten level keeps both icons off.
    if (level->isBeaten) {
        if (!level->isBeatenWithoutGoldfish)
            Active(iconGoldfishMode, true);
        else if (level->isBeatenWithNarrative)
            Active(iconNarrativeMode, true);
    }
    int maxChars = 0, lines = 1;
    Text(textTitle, StringUtil::WrapText2("\"" + level->name() + "\"", textTitleCharsPerLine, maxChars, lines));
    // Each title line after the first moves both rows down by 0.4, so three lines give (3 - 1) *
    // -0.4 = -0.8. The max keeps a count of zero from moving them up.
    deltaY = (std::max(lines, 1) - 1) * -0.4f;
    if (rowLocation)
        rowLocation->transform().localPosition = Vector3(rowLocation_initPosition.x, rowLocation_initPosition.y + deltaY, 0);
    if (rowTime) rowTime->transform().localPosition = Vector3(rowTime_initPosition.x, rowTime_initPosition.y + deltaY, 0);
    lines = 1;
    Text(textLocation, StringUtil::WrapText2(level->location(), textLocationCharsPerLine, maxChars, lines));
    deltaY = (std::max(lines, 1) - 1) * -0.274f;
    if (rowTime) {
        Transform& t = rowTime->transform();
        // Starts from the current y, which already holds the title's shift, and adds the
        // location's. With two lines in each text the row ends 0.4 + 0.274 = 0.674 below its
        // initial place. This needs the title step to have run first.
        t.localPosition = Vector3(rowTime_initPosition.x, t.localPosition.y + deltaY, 0);
    }
    Text(textTime, TimeOfDay(level->timeHours, level->timeMinutes));
}

void ScreenSelectLevelInfo::Fields(Archive& a) {
    a("rowLocation", rowLocation)("rowTime", rowTime)("iconGoldfishMode", iconGoldfishMode)(
        "iconNarrativeMode", iconNarrativeMode)("textTitle", textTitle)("textLocation", textLocation)(
        "textTime", textTime)("textTitleCharsPerLine", textTitleCharsPerLine)(
        "textLocationCharsPerLine", textLocationCharsPerLine);
}

// Record panel.

void ScreenSelectLevelRecord::Awake() {
    mementos.clear();
    // Without a template the list stays empty, so SetLevel counts no mementos and hides their
    // title.
    if (!memento) return;
    Transform& t = memento->transform();
    mementos.push_back(memento);
    // The template itself serves as slot 0, and the copies share its parent. The 0.85 spacing
    // lasts only until SetLevel places the slots it shows.
    for (int i = 1; i < kSlots; ++i) {
        GameObject* copy = Instantiate(memento.get(), t.parent());
        copy->transform().localPosition = Vector3(t.localPosition.x + i * 0.85f, t.localPosition.y, t.localPosition.z);
        copy->transform().localScale = t.localScale;
        mementos.push_back(copy);
    }
    for (Ref<GameObject>& m : mementos) m->SetActive(false);
}

void ScreenSelectLevelRecord::SetLevel(const LevelData* level) {
    if (!level) return;
    // A level beaten with the narrative flag shows dashes like an unbeaten one; the totals further
    // down are filled in either case.
    if (!level->isBeaten || level->isBeatenWithNarrative) {
        Text(textBestTime, "--:--");
        Text(textBestDeaths, "-");
    } else {
        Text(textBestTime, DateTimeUtils::TimeSpanToString(level->bestPlayTime, true, false));
        Text(textBestDeaths, std::to_string(level->bestDeaths));
    }
    Text(textTotalTime, DateTimeUtils::TimeSpanToString(level->totalPlayTime, false, false));
    Text(textTotalDeaths, std::to_string(level->totalDeaths));
    // The panel has three slots: a level with more shows its first three.
    const int c = std::min(static_cast<int>(level->mementos.size()), static_cast<int>(mementos.size()));
    for (int i = 0; i < static_cast<int>(mementos.size()); ++i) {
        GameObject* slot = mementos[i].get();
        if (!slot) continue;
        slot->SetActive(i < c);
        if (i >= c) continue;
        const MementoData* m = level->mementos[i].get();
        // A locked or null memento still takes up a slot, but its sprite is set to an empty one,
        // which also clears the icon left by the level shown before.
        if (Transform* icon = slot->transform().Find("icon"))
            if (auto* sr = icon->gameObject()->GetComponent<SpriteRenderer>())
                sr->sprite = m && m->isUnlocked ? Sprite::Find(m->icon) : Sprite();
        Transform& t = slot->transform();
        // Centres the c visible slots on the parent's x = 0, 0.8 apart: three sit at -0.8, 0 and
        // 0.8, two at -0.4 and 0.4.
        t.localPosition = Vector3(i * 0.8f + (c - 1) * 0.8f * -0.5f, t.localPosition.y, 0);
    }
    if (textTitleMemento) textTitleMemento->gameObject()->SetActive(c > 0);
}

void ScreenSelectLevelRecord::Fields(Archive& a) {
    a("textBestTime", textBestTime)("textBestDeaths", textBestDeaths)("textTotalTime", textTotalTime)(
        "textTotalDeaths", textTotalDeaths)("textTitleMemento", textTitleMemento)("memento", memento);
}

// The screen.

void ScreenSelectLevel::Show(int stage, int maxLevel) {
    QAVGUI::Show();
    SetStage(stage, maxLevel);
}

// The screen base's creation step is not run here.
void ScreenSelectLevel::Awake() {
    if (!mapLevelsTemplate || !mapContainer) return;
    // If nothing is spawned, mapLevels stays null and SetStage and SelectLevelIndex take their own
    // branch.
    if (GameObject* go = ObjectPool::Spawn(mapLevelsTemplate, &mapContainer->transform())) mapLevels = go->GetComponent<MapLevels>();
}

void ScreenSelectLevel::SetStage(int stage, int maxLevel) {
    if (mapLevels) {
        mapLevels->SelectMap(stage, maxLevel);
        stageIndex = mapLevels->stageIndex;
        maxLevelIndex = std::max(0, mapLevels->maxLevelIndex);
    } else {
        stageIndex = stage;
        const StageData* s = StageAt(stage);
        // Asking for level index 9 in a stage of five levels gives min(9, 4) = 4; without stage
        // data the request stands as it is. The outer max turns an empty stage's -1 into 0, which
        // also keeps the clamp in SelectLevelIndex from getting an upper bound below its lower
        // one.
        int last = s ? static_cast<int>(s->levels.size()) - 1 : maxLevel;
        maxLevelIndex = std::max(0, std::min(maxLevel, last));
    }
    SelectLevelIndex(maxLevel, false);
}

void ScreenSelectLevel::SelectLevelIndex(int index, bool isAnimated) {
    if (mapLevels) {
        mapLevels->SelectLevel(index, isAnimated);
        levelIndex = mapLevels->levelIndex;
    } else {
        levelIndex = std::clamp(index, 0, maxLevelIndex);
    }
    const StageData* s = StageAt(stageIndex);
    if (!s || s->levels.empty()) return;
    // The index may come from the mini map, so it is held to the stage's last level before the
    // lookup; levelIndex itself is not changed.
    const LevelData* level = s->levels[std::min(levelIndex, static_cast<int>(s->levels.size()) - 1)].get();
    if (panelInfo) panelInfo->SetLevel(level);
    if (panelRecord) {
        // Only stage indices up to 4 have a record panel; for later ones it is switched off and
        // not refilled.
        panelRecord->gameObject()->SetActive(stageIndex <= 4);
        if (stageIndex <= 4) panelRecord->SetLevel(level);
    }
}

void ScreenSelectLevel::SelectCurrentLevel() {
    if (LevelSelected) LevelSelected(stageIndex, levelIndex);
}

void ScreenSelectLevel::OnMoveRight() {
    // Marks the direction as served, so Update does not step again while the key stays down. After
    // a move that came as a message with no key held, the next Update clears the mark.
    stateHorizontal = "Right";
    SelectLevelIndex(levelIndex + 1, true);
    Play("sfx_ui_click_1");
}

void ScreenSelectLevel::OnMoveLeft() {
    stateHorizontal = "Left";
    SelectLevelIndex(levelIndex - 1, true);
    Play("sfx_ui_click_1");
}

void ScreenSelectLevel::OnSelectLevel() {
    Play("sfx_ui_in");
    SelectCurrentLevel();
}

void ScreenSelectLevel::OnBackMenu() {
    Hide();
    Play("sfx_ui_click_2");
}

void ScreenSelectLevel::Update() {
    if (!isShown()) return;
    if (MenuInput::KeyDown(KeyCode::Escape)) {
        Hide();
        Play("sfx_ui_click_2");
    }
    if (MenuInput::KeyDown(KeyCode::Space)) {
        Play("sfx_ui_in");
        SelectCurrentLevel();
    }
    // Gives one step per press: a direction acts only when it differs from stateHorizontal, and
    // letting go clears that. The axis must pass the threshold, so at the default 0.35 a tilt of
    // 0.3 counts as released, while an arrow key counts at once. Left wins when both are held.
    const float a = VirtualInput::GetAxis("Horizontal");
    const bool left = (a < 0 && std::fabs(a) > inputAxisThreshold) || Input::GetKey(KeyCode::LeftArrow);
    const bool right = (a > 0 && std::fabs(a) > inputAxisThreshold) || Input::GetKey(KeyCode::RightArrow);
    if (left) {
        if (stateHorizontal != "Left") OnMoveLeft();
    } else if (right) {
        if (stateHorizontal != "Right") OnMoveRight();
    } else {
        stateHorizontal.clear();
    }
}

void ScreenSelectLevel::Fields(Archive& a) {
    QAVGUI::Fields(a);
    a("mapLevelsTemplate", mapLevelsTemplate)("mapContainer", mapContainer)("inputAxisThreshold", inputAxisThreshold)(
        "panelInfo", panelInfo)("panelRecord", panelRecord);
}
