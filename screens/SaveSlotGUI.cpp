/*
 * Fills a save slot's card from a save record and reports clicks on it. InitView keeps a copy of
 * the record and its date, then writes the card; Update uses those copies to rewrite the two dates
 * each frame, while the other fields stay as InitView left them. A click sends the slot's index up
 * the object tree, so the receiver must sit on this object or above it.
 */
#include "screens/SaveSlotGUI.hpp"

#include <cmath>
#include <cstdio>

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/TextMesh.hpp"
#include "state/LevelData.hpp"
#include "state/QAVDataManager.hpp"

REGISTER_COMPONENT(SaveSlotGUI);

void SaveSlotGUI::Fields(Archive& a) {
    MenuSelectorMenu::Fields(a);
    a("layer", layer)("content", content)("emptyContent", emptyContent)("snapshot", snapshot)(
        "stampCompleted", stampCompleted)("textDOBirth", textDOBirth)("textDODeath", textDODeath)(
        "textPlaytime", textPlaytime)("textMementos", textMementos)("textTotalDeaths", textTotalDeaths)(
        "textPercentage", textPercentage)("_index", _index);
}

void SaveSlotGUI::DeclareMessages(MessageBinder<SaveSlotGUI>& m) {
    // Both message names lead to the same handler, so either kind of click selects the slot.
    m("OnClickSlot", &SaveSlotGUI::OnClickSlot)("OnMouseDown", &SaveSlotGUI::OnClickSlot);
}

void SaveSlotGUI::Awake() {
    MenuSelectorMenu::Awake();
    sortingGroup = GetComponent<SortingGroup>();
}

// Applies the authored layer, which has to wait until Awake has taken the sorting group.
void SaveSlotGUI::Start() { ChangeLayer(layer); }

// Rounds to hundredths first, then drops a trailing zero: 33.333 becomes 3333 and prints 33.33%,
// while 50 becomes 5000 and prints 50.0%. A NaN or infinite input prints 0.0%, since std::lround
// has no defined result for it.
std::string SaveSlotGUI::FormatPercentage(float percent) {
    if (!std::isfinite(percent)) percent = 0;
    long hundredths = std::lround(double(percent) * 100);
    char text[32];
    if (hundredths % 10 == 0)
        std::snprintf(text, sizeof text, "%.1f%%", hundredths / 100.0);
    else
        std::snprintf(text, sizeof text, "%.2f%%", hundredths / 100.0);
    return text;
}

// A completed game takes precedence over the last level. Without a data manager the name is empty.
std::string SaveSlotGUI::SnapshotOf(const ::SaveData& s) {
    QAVDataManager* data = QAVDataManager::InstanceIfAny();
    if (!data) return {};
    if (s.playerData.hasCompletedGame) return data->levelCompleted ? data->levelCompleted->snapshot : std::string();
    // A last level that matches no record leaves the picture empty.
    auto level = data->GetLevel(s.GetLastLevelId());
    return level ? level->snapshot : std::string();
}

namespace {
void Write(const Ref<TextMesh>& t, std::string s) {
    if (t) t->SetText(std::move(s));
}
}  // namespace

void SaveSlotGUI::InitView(const ::SaveData& s) {
    if (content) content->SetActive(s.isActive);
    if (emptyContent) emptyContent->SetActive(!s.isActive);
    // Copied before the early return, so a slot that has become empty also stops Update from
    // writing dates.
    saveData = s;
    saveDataDate = DateTimeUtils::FromUnixTime(s.timeStampLastUpdated);
    if (!s.isActive) return;
    Write(textDOBirth, DateTimeUtils::GetVovivBornDateString(saveDataDate));
    Write(textDODeath, DateTimeUtils::GetDateString(saveDataDate));
    Write(textPlaytime, DateTimeUtils::TimeSpanToString(s.playerData.timePlayed, false, false));
    Write(textMementos, std::to_string(s.GetUnlockedMementoNum()));
    Write(textTotalDeaths, std::to_string(s.playerData.numTotalDeaths));
    // The completion arrives as a fraction and is scaled here: 0.5 prints 50.0%.
    Write(textPercentage, FormatPercentage(s.GetLevelCompletion() * 100));
    // A picture the sprite table lacks keeps the authored one.
    if (Sprite picture = Sprite::Find(SnapshotOf(s)); snapshot && picture) snapshot->sprite = picture;
    if (stampCompleted) stampCompleted->SetActive(s.playerData.hasCompletedGame);
}

void SaveSlotGUI::Update() {
    if (!saveData.isActive) return;
    Write(textDOBirth, DateTimeUtils::GetVovivBornDateString(saveDataDate));
    Write(textDODeath, DateTimeUtils::GetDateString(saveDataDate));
}

// The value is kept even without a group, so a call made before Awake still takes effect when
// Start applies it.
void SaveSlotGUI::ChangeLayer(int l) {
    layer = l;
    if (sortingGroup) sortingGroup->sortingOrder = l;
}

void SaveSlotGUI::OnClickSlot() { SendMessageUpwards("OnSelectSlot", _index); }
