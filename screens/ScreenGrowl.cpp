/*
 * Shows short notices for a level, a memento and a memo. Awake spawns one card of each kind from
 * its template, and a named coroutine per kind waits out a delay, shows the card and hides it some
 * seconds later. Level code reaches the screen through a LevelGrowls object installed during
 * static initialisation, which finds the current screen anew on each call.
 */
#include "screens/ScreenGrowl.hpp"

#include <limits>

#include "gameplay/LevelGrowls.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/core/Transform.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "screens/QAVGUIManager.hpp"
#include "state/ItemData.hpp"
#include "state/LevelData.hpp"

REGISTER_COMPONENT(ScreenGrowl);

namespace {
// The level runtime's notices go to the scene's growl screen, when it has one.
class ScreenGrowls : public LevelGrowls {
    // Null when there is no GUI manager or it has no growl screen. The callers test for that, so
    // the notice is then dropped without an error.
    static ScreenGrowl* Screen() {
        QAVGUIManager* gui = QAVGUIManager::Instance();
        return gui ? gui->screenGrowl.get() : nullptr;
    }

public:
    void Level(std::shared_ptr<LevelData> level) override {
        if (ScreenGrowl* s = Screen()) s->GrowlLevel(std::move(level), 0);
    }
    void Memento(std::shared_ptr<MementoData> memento) override {
        if (ScreenGrowl* s = Screen()) s->GrowlMemento(std::move(memento), 0);
    }
    // Goes straight to the card and starts no coroutine here, so the five seconds counted by
    // GrowlMementoCo run on unchanged.
    void MementoTimer(float left, float total) override {
        if (ScreenGrowl* s = Screen(); s && s->growlMemento) s->growlMemento->UpdateTimer(left, total);
    }
    void MementoObtained() override {
        if (ScreenGrowl* s = Screen(); s && s->growlMemento) s->growlMemento->ObtainMemento();
    }
    void HideMemento() override {
        if (ScreenGrowl* s = Screen()) s->HideGrowlMemento();
    }
    void Memo(std::shared_ptr<MemoData> memo) override {
        if (ScreenGrowl* s = Screen()) s->GrowlMemo(std::move(memo), 0);
    }
};

// The constant exists for the side effect of its initialiser, which hands the adapter to
// LevelGrowls during static initialisation; the value itself carries nothing.
const bool kGrowls = [] {
    LevelGrowls::Set(std::make_unique<ScreenGrowls>());
    return true;
}();
}  // namespace

namespace {
// Gives null when the template is unset, the pool yields no object or the object holds no T. Awake
// stores that null, and the coroutines test for it before they show a card.
template <class T>
T* SpawnGrowl(const Template& t, Transform* container) {
    if (!t) return nullptr;
    GameObject* go = ObjectPool::Spawn(t, container, Vector3(0, 0, 10));
    return go ? go->GetComponentInChildren<T>(true) : nullptr;
}
}  // namespace

void ScreenGrowl::Awake() {
    Super::Awake();
    // A card without a container of its own is parented to this screen. The leading :: is needed
    // because the method GrowlLevel hides the class of the same name here, as happens with the
    // other two kinds.
    growlLevel = SpawnGrowl<::GrowlLevel>(growlLevelTemplate, containerGrowlLevel ? containerGrowlLevel.get() : &transform());
    growlMemento =
        SpawnGrowl<::GrowlMemento>(growlMementoTemplate, containerGrowlMemento ? containerGrowlMemento.get() : &transform());
    growlMemo = SpawnGrowl<::GrowlMemo>(growlMemoTemplate, containerGrowlMemo ? containerGrowlMemo.get() : &transform());
}

namespace {
void TraceGrowl(const char* kind, const std::string& id) { Trace::Event("growl").Str("kind", kind).Str("id", id); }
}  // namespace

void ScreenGrowl::GrowlLevel(std::shared_ptr<LevelData> level, float delay) {
    // A second card replaces the first, whose end would otherwise cut the new one short.
    StopCoroutine("GrowlLevelCo");
    StartCoroutine("GrowlLevelCo", GrowlLevelCo(std::move(level), delay));
}

void ScreenGrowl::GrowlMemento(std::shared_ptr<MementoData> memento, float delay) {
    StartCoroutine("GrowlMementoCo", GrowlMementoCo(std::move(memento), delay));
}

// Only the id travels on, so a null memo still shows the card, with an empty id in the trace. A
// null level or memento shows nothing.
void ScreenGrowl::GrowlMemo(std::shared_ptr<MemoData> memo, float delay) {
    StartCoroutine("GrowlMemoCo", GrowlMemoCo(memo ? memo->id : std::string(), delay));
}

void ScreenGrowl::HideGrowlMemento() {
    // The coroutine is stopped before the card is hidden; one still waiting out its delay would
    // otherwise show the card after this call.
    StopCoroutine("GrowlMementoCo");
    if (growlMemento) growlMemento->Hide();
}

void ScreenGrowl::HideGrowlMemo() {
    StopCoroutine("GrowlMemoCo");
    if (growlMemo) growlMemo->Hide();
}

// The record is taken by value, so the coroutine shares ownership and the data outlives the caller
// during the delay.
Routine ScreenGrowl::GrowlLevelCo(std::shared_ptr<LevelData> level, float delay) {
    // Zero, a negative delay and the smallest positive float skip the wait. The delay runs on real
    // time, while the six seconds of display use WaitForSeconds.
    if (delay > std::numeric_limits<float>::denorm_min()) co_await WaitForSecondsRealtime{delay};
    if (!growlLevel || !level) co_return;  // no card without a level record
    TraceGrowl("level", level->id);
    growlLevel->Show(*level);
    co_await WaitForSeconds{6};
    // Tested again because the reference may have become empty during the wait.
    if (growlLevel) growlLevel->Hide();
}

Routine ScreenGrowl::GrowlMementoCo(std::shared_ptr<MementoData> memento, float delay) {
    if (delay > 0) co_await WaitForSeconds{delay};
    if (!growlMemento || !memento) co_return;
    TraceGrowl("memento", memento->id);
    growlMemento->Show(*memento);
    co_await WaitForSeconds{5};
    if (growlMemento) growlMemento->Hide();
}

Routine ScreenGrowl::GrowlMemoCo(std::string id, float delay) {
    if (delay > 0) co_await WaitForSeconds{delay};
    if (!growlMemo) co_return;
    TraceGrowl("memo", id);
    growlMemo->Show();
    co_await WaitForSeconds{5};
    if (growlMemo) growlMemo->Hide();
}

// The spawned cards are not archived, since Awake makes them from these templates and containers.
void ScreenGrowl::Fields(Archive& a) {
    QAVGUI::Fields(a);
    a("growlLevelTemplate", growlLevelTemplate)("growlMementoTemplate", growlMementoTemplate)(
        "growlMemoTemplate", growlMemoTemplate)("containerGrowlLevel", containerGrowlLevel)(
        "containerGrowlMemento", containerGrowlMemento)("containerGrowlMemo", containerGrowlMemo);
}
