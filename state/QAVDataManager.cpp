/*
 * Keeps the live records and the save slots in step. Start or Instance() runs EnsureStarted, which
 * flattens the stages into lists, picks the file format, resets progress and reads the file into
 * saves. Loading fills only the slots: progress reaches the records when SetSaveDataToCurrentState
 * restores one slot, and returns to it when SaveData takes a snapshot before writing. An
 * unreadable file is renamed out of the way; if that fails, fileBlocked_ stops later writes.
 */
#include "state/QAVDataManager.hpp"

#include <algorithm>

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/Json.hpp"
#include "state/AchievementManager.hpp"
#include "state/DateTimeUtils.hpp"
#include "state/GameRecords.hpp"
#include "state/Globals.hpp"
#include "state/PersistanceManagerApplication.hpp"
#include "state/PersistanceManagerApplicationBinary.hpp"
#include "state/RecordLibrary.hpp"

REGISTER_COMPONENT(QAVDataManager);

namespace {
// Null entries are skipped, and of two records with the same id the earlier one is returned.
template <class R>
std::shared_ptr<R> FirstWithId(const std::vector<std::shared_ptr<R>>& list, const std::string& id) {
    for (auto& r : list)
        if (r && r->id == id) return r;
    return nullptr;
}

// Restores every record of `records` from the datums with its id; the last one wins.
template <class R, class D>
void Restore(const std::vector<std::shared_ptr<R>>& records, const std::vector<D>& datums) {
    // A record without a matching datum keeps its state, so a slot is restored only after
    // ResetData. A datum whose id fits no record has no effect.
    for (auto& r : records) {
        if (!r) continue;
        for (auto& d : datums)
            if (d.id == r->id) r->SetSaveDatum(d);
    }
}

// Null records give no datum, so positions in out can differ from those in records; Restore
// therefore matches by id.
template <class R, class D>
void Snapshot(const std::vector<std::shared_ptr<R>>& records, std::vector<D>& out) {
    out.reserve(records.size());
    for (auto& r : records)
        if (r) out.push_back(r->GetSaveDatum());
}

template <class R>
void ResetAll(const std::vector<std::shared_ptr<R>>& records) {
    for (auto& r : records)
        if (r) r->ResetSaveData();
}
}  // namespace

QAVDataManager::QAVDataManager() = default;
QAVDataManager::~QAVDataManager() = default;

QAVDataManager* QAVDataManager::Instance() {
    QAVDataManager* dm = PersistentSingleton<QAVDataManager>::Instance();
    // A caller may come here before Start has run. Once started, the call returns at once.
    if (dm) dm->EnsureStarted();
    return dm;
}

void QAVDataManager::Fields(Archive& a) {
    a("fileName", fileName)("isFileTypeBinary", isFileTypeBinary)("isLoadData", isLoadData)("playerData", playerData)(
        "stages", stages)("achievements", achievements)("talents", talents)("memos", memos)(
        "levelCompleted", levelCompleted)("obstacleCompleted", obstacleCompleted);
}

// levelCompleted and obstacleCompleted do not count: a manager with only those two set still takes
// the default records, which replace both.
bool QAVDataManager::HasAuthoredRecords() const {
    return playerData || !stages.empty() || !achievements.empty() || !talents.empty() || !memos.empty();
}

void QAVDataManager::LoadDefaultRecords() {
    std::string error;
    auto game = RecordLibrary::Get<GameRecords>(GameRecords::kDefaultKey, &error);
    if (!game) {
        Debug::LogError("QAVDataManager: the game's records are missing: " + error);
        return;
    }
    // Only pointers are copied from here on, so the manager changes the same record objects that
    // game refers to.
    playerData = game->playerData;
    stages = game->stages;
    achievements = game->achievements;
    talents = game->talents;
    memos = game->memos;
    levelCompleted = game->levelCompleted;
    obstacleCompleted = game->obstacleCompleted;
}

void QAVDataManager::Awake() {
    if (!ClaimInstance()) return;
    // A manager that no scene set up (made by the accessor) takes the game's records.
    if (!HasAuthoredRecords()) LoadDefaultRecords();
}

void QAVDataManager::Start() { EnsureStarted(); }

void QAVDataManager::EnsureStarted() {
    // A manager on its way out must not read the file or add a component to its object.
    if (started_ || isDestroyPending() || gameObject()->isDestroyPending()) return;
    // Set before the steps below, so a nested call through Instance() returns instead of starting
    // again.
    started_ = true;
    if (!playerData) playerData = std::make_shared<PlayerData>();
    // The slots must exist before loading: when there is no usable file, these fresh ones are what
    // gets written.
    saves.clear();
    for (int i = 0; i < kSlotCount; ++i) saves.emplace_back();
    // Must come before ResetData, which walks the lists built here.
    BuildFlatLists();
    if (isFileTypeBinary)
        persistanceManager = std::make_unique<PersistanceManagerApplicationBinary>();
    else
        persistanceManager = std::make_unique<PersistanceManagerApplication>();
    ResetData();
    if (isLoadData) LoadDataFromFile();
    auto* am = gameObject()->AddComponent<AchievementManager>();
    am->dataManager = this;
    achievementManager = am;
}

void QAVDataManager::OnDestroy() {
    // With the back end gone, SaveDataToFile and LoadDataFromFile return false.
    if (persistanceManager) {
        persistanceManager->Destroy();
        persistanceManager.reset();
    }
}

void QAVDataManager::BuildFlatLists() {
    levels.clear();
    obstacles.clear();
    mementos.clear();
    for (auto& s : stages) {
        if (!s) continue;
        for (auto& l : s->levels) {
            if (!l) continue;
            levels.push_back(l);
            // Levels may share an obstacle, compared by object and not by id: levels with x, y and
            // y, z give x, y, z.
            for (auto& o : l->obstacles)
                if (o && std::find(obstacles.begin(), obstacles.end(), o) == obstacles.end()) obstacles.push_back(o);
            for (auto& m : l->mementos)
                if (m) mementos.push_back(m);
        }
    }
}

void QAVDataManager::ResetData() {
    ResetAll(stages);
    // Done after the stages' own reset, so the first stage is open whatever that reset left.
    if (!stages.empty() && stages[0]) stages[0]->isUnlocked = true;
    ResetAll(mementos);
    ResetAll(levels);
    ResetAll(obstacles);
    ResetAll(achievements);
    ResetAll(talents);
    ResetAll(memos);
    if (playerData) playerData->ResetSaveData();
}

void QAVDataManager::SaveData() {
    if (!isLoadData) return;
    // With no slot selected (-1) the live progress is not captured, and the file gets the slots as
    // they stand.
    if (currentSaveDataId >= 0 && currentSaveDataId < static_cast<int>(saves.size()))
        saves[currentSaveDataId] = GetSaveDataFromCurrentState();
    SaveDataToFile();
}

bool QAVDataManager::SaveDataToFile() {
    // A run that never read the file (isLoadData off) holds slots it did not load: it must
    // not replace the player's saves with them.
    if (!isLoadData || !persistanceManager) return false;
    // No method clears this flag, so once set it refuses writes for the rest of the manager's
    // life.
    if (fileBlocked_) {
        Debug::LogError("QAVDataManager: save file not written: an unreadable file is in its place");
        return false;
    }
    SaveDataFile file;
    file.timestamp = DateTimeUtils::GetUnixTime();
    file.saves = saves;
    if (!persistanceManager->SaveToFile(JsonText::Write(file, 4), fileName)) return false;
    Trace::Event("save_written").Str("file", fileName).Int("slot", currentSaveDataId);
    return true;
}

bool QAVDataManager::SetAside(const std::string& problem) {
    std::string path = persistanceManager->PathOf(fileName);
    std::string aside = path + ".unreadable";
    // Looks for a free name so that an earlier kept file is not replaced: first .unreadable, then
    // .unreadable-1 up to .unreadable-999.
    for (int n = 1; Files::Exists(aside) && n < 1000; ++n) aside = path + ".unreadable-" + std::to_string(n);
    std::string error;
    // The loop may have stopped at its limit with the last name taken, so the name is checked once
    // more; error is empty in that case.
    if (Files::Exists(aside) || !Files::Rename(path, aside, &error)) {
        Debug::LogError("QAVDataManager: unreadable save file (" + problem + ") could not be moved aside: " + error);
        return false;
    }
    Debug::LogWarning("QAVDataManager: unreadable save file (" + problem + ") kept as " + aside);
    Trace::Event("save_unreadable").Str("file", fileName).Str("keptAs", aside).Str("problem", problem);
    return true;
}

bool QAVDataManager::LoadDataFromFile() {
    if (!persistanceManager) return false;
    std::string text, problem;
    if (!persistanceManager->LoadFromFile(text, fileName, &problem)) {
        // An empty problem means there is no file yet. A filled one means a bad file, which must
        // be moved away before a new one is written in its place.
        if (!problem.empty() && !SetAside(problem)) {
            fileBlocked_ = true;
            return false;
        }
        // The result of the write is not passed on: true means that the slots in memory can be
        // used, not that a file exists.
        SaveData();
        return true;
    }
    SaveDataFile file;
    std::string error, lost;
    if (!JsonText::Overlay(text, file, &error, &lost) || !file.shapeOk) {
        // The text can be read and still have the wrong shape. error may then be empty, so a fixed
        // reason stands in for it.
        if (!SetAside(error.empty() ? "not a list of save slots" : error)) {
            fileBlocked_ = true;
            return false;
        }
        SaveData();
        return true;
    }
    // Always three slots: a short list is padded with new ones, extra ones are dropped.
    file.saves.resize(kSlotCount);
    // The slots are replaced only here, so a file rejected above leaves the previous ones in
    // place.
    saves = std::move(file.saves);
    // A value of the wrong type reads as its field's default; the file as it was is kept
    // before the next save replaces it.
    if (!lost.empty()) {
        if (!SetAside("a value of the wrong type, read as its default: " + lost)) {
            fileBlocked_ = true;
            // Still true, because the slots were loaded; only later writes are refused.
            return true;
        }
        // Writes the slots as just read. SaveData would first replace a selected slot with the
        // live state.
        SaveDataToFile();
    }
    return true;
}

::SaveData QAVDataManager::GetSaveDataFromCurrentState() const {
    ::SaveData s;
    // The creation time is kept only in the slot, so it is carried over; otherwise each snapshot
    // would lose it.
    if (currentSaveDataId >= 0 && currentSaveDataId < static_cast<int>(saves.size()))
        s.timeStampCreated = saves[currentSaveDataId].timeStampCreated;
    s.isActive = true;
    s.storyMode = static_cast<uint32_t>(Globals::storyModeType);
    s.timeStampLastUpdated = DateTimeUtils::GetUnixTime();
    // The datum shares the reality run and both lists with the live record, so a cut scene added
    // later appears in the slot even before the next snapshot. Plain values such as timePlayed are
    // copied.
    if (playerData) s.playerData = playerData->GetSaveDatum();
    Snapshot(achievements, s.achievements);
    Snapshot(talents, s.talents);
    Snapshot(memos, s.memos);
    Snapshot(stages, s.stages);
    Snapshot(levels, s.levels);
    Snapshot(obstacles, s.obstacles);
    Snapshot(mementos, s.mementos);
    return s;
}

void QAVDataManager::SetSaveDataToCurrentState(int index) {
    if (index < 0 || index >= static_cast<int>(saves.size())) return;
    // Clears what the previous slot left behind. A talent with no datum in this slot would
    // otherwise keep its old unlock.
    ResetData();
    // From here on SaveData takes its snapshots into this slot.
    currentSaveDataId = index;
    const ::SaveData& s = saves[index];
    Globals::storyModeType = static_cast<StoryModeType>(s.storyMode);
    if (playerData) playerData->SetSaveDatum(s.playerData);
    Restore(talents, s.talents);
    Restore(achievements, s.achievements);
    Restore(stages, s.stages);
    Restore(levels, s.levels);
    Restore(memos, s.memos);
    Restore(mementos, s.mementos);
    Restore(obstacles, s.obstacles);
}

void QAVDataManager::InitNewSaveData(int index) {
    if (index < 0 || index >= static_cast<int>(saves.size())) return;
    // The new slot is a snapshot of the reset records, so the live progress is cleared as well.
    // currentSaveDataId does not change: SaveData uses the new slot only once it is selected.
    ResetData();
    ::SaveData s = GetSaveDataFromCurrentState();
    s.isActive = true;
    // Replaces the creation time that the snapshot took from the selected slot, if there was one.
    s.timeStampCreated = DateTimeUtils::GetUnixTime();
    s.timeStampLastUpdated = DateTimeUtils::GetUnixTime();
    // Replaces the mode that the snapshot took from Globals.
    s.storyMode = 0;
    saves[index] = std::move(s);
    SaveDataToFile();
}

void QAVDataManager::DeleteSaveData(int index) {
    if (index < 0 || index >= static_cast<int>(saves.size())) return;
    // Only the flag changes; the slot's data stays in place and is still written to the file.
    saves[index].isActive = false;
    // A deleted slot stays deleted: the next save must not snapshot it back to life.
    if (index == currentSaveDataId) currentSaveDataId = -1;
    SaveDataToFile();
}

// Changes live records only, like the other unlock methods; the slot gets the result at the next
// SaveData. The loop goes on after a match, so repeated ids are all unlocked.
void QAVDataManager::UnlockAchievement(const std::string& id) {
    for (auto& a : achievements) {
        if (!a || a->id != id) continue;
        a->isUnlocked = true;
        // achievementManager is set as the last step of the start, so it can still be null here.
        if (achievementManager) achievementManager->UnlockSteamAchievement(id);
    }
}

void QAVDataManager::UnlockTalent(const std::string& id) {
    for (auto& t : talents)
        if (t && t->id == id) t->isUnlocked = true;
}

void QAVDataManager::UnlockMemo(const std::string& id) {
    for (auto& m : memos)
        if (m && m->id == id) {
            m->isUnlocked = true;
            // Applies to a memo that was already unlocked too: it becomes unread again.
            m->isRead = false;
        }
}

float QAVDataManager::timePlayed() const { return playerData ? playerData->timePlayed : 0; }
void QAVDataManager::SetTimePlayed(float v) {
    // Without a player record the value is dropped, and the getter keeps returning 0.
    if (playerData) playerData->timePlayed = v;
}
int QAVDataManager::numTotalDeaths() const { return playerData ? playerData->numTotalDeaths : 0; }
void QAVDataManager::SetNumTotalDeaths(int v) {
    if (playerData) playerData->numTotalDeaths = v;
}

std::shared_ptr<LevelData> QAVDataManager::GetLevel(const std::string& id) const { return FirstWithId(levels, id); }

std::shared_ptr<LevelData> QAVDataManager::GetLevelOfScene(const std::string& scene) const {
    for (auto& l : levels)
        if (l && l->sceneName == scene) return l;
    return nullptr;
}

// Compares addresses, so a copy of a level is not found. A level listed in two stages gives the
// earlier stage.
std::shared_ptr<StageData> QAVDataManager::GetStage(const LevelData* levelData) const {
    if (!levelData) return nullptr;
    for (auto& s : stages)
        if (s)
            for (auto& l : s->levels)
                if (l.get() == levelData) return s;
    return nullptr;
}

std::shared_ptr<AchievementData> QAVDataManager::GetAchievement(const std::string& id) const {
    return FirstWithId(achievements, id);
}

std::shared_ptr<MemoData> QAVDataManager::GetMemo(const std::string& id) const { return FirstWithId(memos, id); }

int QAVDataManager::GetMaxStageUnlockedIndex() const {
    // Searches from the end, so gaps do not matter: open, closed, open gives 2. With no stage open
    // the result is 0, the same as when only the first is.
    for (int i = static_cast<int>(stages.size()) - 1; i >= 0; --i)
        if (stages[i] && stages[i]->isUnlocked) return i;
    return 0;
}

// A bad index becomes null, which the stage overloads answer with 0 or an empty list.
const StageData* QAVDataManager::StageAt(int index) const {
    if (index < 0 || index >= static_cast<int>(stages.size())) return nullptr;
    return stages[index].get();
}

int QAVDataManager::GetStageMaxLevelIndex(int index) const { return GetStageMaxLevelIndex(StageAt(index)); }

int QAVDataManager::GetStageMaxLevelIndex(const StageData* stage) const {
    if (!stage) return 0;
    // The result is one past the last beaten level, with gaps ignored: beaten, not beaten, beaten,
    // not beaten gives 3. When the last level is beaten it equals the number of levels, so check
    // it before using it as an index.
    for (int i = static_cast<int>(stage->levels.size()) - 1; i >= 0; --i)
        if (stage->levels[i] && stage->levels[i]->isBeaten) return i + 1;
    return 0;
}

float QAVDataManager::GetTotalPlayTimeAtStage(const StageData* stage) const {
    return stage ? stage->GetTotalPlayTime() : 0;
}

std::vector<std::shared_ptr<MementoData>> QAVDataManager::GetMementosAtStage(int stageIndex) const {
    return GetMementosAtStage(StageAt(stageIndex));
}

std::vector<std::shared_ptr<MementoData>> QAVDataManager::GetMementosAtStage(const StageData* stage) const {
    std::vector<std::shared_ptr<MementoData>> out;
    if (!stage) return out;
    // Repeats are kept, as in the flat mementos list: one placed in two levels appears twice.
    for (auto& l : stage->levels)
        if (l)
            for (auto& m : l->mementos)
                if (m) out.push_back(m);
    return out;
}

std::vector<std::shared_ptr<MementoData>> QAVDataManager::GetUnlockedMementosAtStage(int stageIndex) const {
    return GetUnlockedMementosAtStage(StageAt(stageIndex));
}

std::vector<std::shared_ptr<MementoData>> QAVDataManager::GetUnlockedMementosAtStage(const StageData* stage) const {
    auto all = GetMementosAtStage(stage);
    // Needs no null check, because GetMementosAtStage has left null entries out.
    std::erase_if(all, [](const std::shared_ptr<MementoData>& m) { return !m->isUnlocked; });
    return all;
}

std::vector<std::shared_ptr<ObstacleData>> QAVDataManager::GetObstaclesAtStage(int stageIndex) const {
    return GetObstaclesAtStage(StageAt(stageIndex));
}

std::vector<std::shared_ptr<ObstacleData>> QAVDataManager::GetObstaclesAtStage(const StageData* stage) const {
    std::vector<std::shared_ptr<ObstacleData>> out;
    if (!stage) return out;
    // An obstacle shared by several levels is listed once, at its first place, in the same way as
    // in BuildFlatLists.
    for (auto& l : stage->levels)
        if (l)
            for (auto& o : l->obstacles)
                if (o && std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
    return out;
}

std::vector<std::shared_ptr<ObstacleData>> QAVDataManager::GetUnlockedObstaclesAtStage(int stageIndex) const {
    return GetUnlockedObstaclesAtStage(StageAt(stageIndex));
}

std::vector<std::shared_ptr<ObstacleData>> QAVDataManager::GetUnlockedObstaclesAtStage(const StageData* stage) const {
    auto all = GetObstaclesAtStage(stage);
    std::erase_if(all, [](const std::shared_ptr<ObstacleData>& o) { return !o->isUnlocked; });
    return all;
}

int QAVDataManager::numMemosUnlocked() const {
    int n = 0;
    for (auto& m : memos)
        if (m && m->isUnlocked) ++n;
    return n;
}

int QAVDataManager::numMementosUnlocked() const {
    int n = 0;
    // BuildFlatLists put no null entries in this list, while memos is used as it was authored and
    // needs the check. A memento in two levels counts twice.
    for (auto& m : mementos)
        if (m->isUnlocked) ++n;
    return n;
}

float QAVDataManager::levelCompletion() const {
    if (memos.empty()) return 0;
    // This is the share of memos unlocked, not of levels: 3 of 12 gives 0.25. Null entries count
    // in the total but never as unlocked. The casts avoid integer division, which would give 0 for
    // any partial share.
    return static_cast<float>(numMemosUnlocked()) / static_cast<float>(memos.size());
}
