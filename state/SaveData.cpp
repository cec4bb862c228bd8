/*
 * Answers questions about one save slot and reads or writes the root of the save file. Writing
 * passes the slots straight to the archive, while reading walks the list by hand so that a wrong
 * shape is noted in shapeOk instead of passing unseen.
 */
#include "state/SaveData.hpp"

#include "state/QAVDataManager.hpp"

namespace {
template <class D>
int CountUnlocked(const std::vector<D>& list) {
    int n = 0;
    for (auto& d : list)
        if (d.isUnlocked) ++n;
    return n;
}
}  // namespace

int SaveData::GetUnlockedMementoNum() const { return CountUnlocked(mementos); }
int SaveData::GetUnlockedMemoNum() const { return CountUnlocked(memos); }

float SaveData::GetLevelCompletion() const {
    QAVDataManager* dm = QAVDataManager::InstanceIfAny();
    if (!dm || dm->memos.empty()) return 0;
    return static_cast<float>(GetUnlockedMemoNum()) / static_cast<float>(dm->memos.size());
}

bool SaveData::IsAchievementUnlocked(const std::string& id) const {
    for (auto& d : achievements)
        if (d.id == id) return d.isUnlocked;
    return false;
}

std::string SaveData::GetLastLevelId() const {
    // Searches from the back, so with levels 1 and 3 beaten the answer is level 3, even though
    // level 2 is not.
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        if (it->isBeaten) return it->id;
    return levels.empty() ? std::string() : levels.front().id;
}

void SaveDataFile::Fields(Archive& a) {
    a("timestamp", timestamp);
    if (!a.reading()) {
        a("saves", saves);
        return;
    }
    if (!a.BeginField("saves")) {
        shapeOk = false;
        return;
    }
    if (a.Peek() != Archive::Kind::Array) {
        shapeOk = false;
        a.EndField();
        return;
    }
    size_t n = a.BeginArray(0);
    saves.clear();
    for (size_t i = 0; i < n; ++i) {
        a.BeginElement(i);
        if (a.Peek() == Archive::Kind::Object) {
            saves.emplace_back();
            Serialize(a, saves.back());
        } else {
            // A bad element is dropped and the rest are kept: an object, a number and an object
            // give two slots, the second moved up by one, with shapeOk false.
            shapeOk = false;
        }
        a.EndElement();
    }
    a.EndArray();
    a.EndField();
}
