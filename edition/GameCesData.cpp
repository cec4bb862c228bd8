#include "edition/GameCesData.hpp"

#include "edition/HostCallAndroid.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Template.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "state/Globals.hpp"
#include "story/CharacterBubbleNarrative.hpp"

REGISTER_COMPONENT(GameCesData);

namespace {
// The panel's invincibility suspends the run's counting.
const bool kSuspendsCounting = [] {
    Globals::SuspendCountingWhile([] { return SingletonComponent<GameCesData>::Instance()->Wudi; });
    return true;
}();
}  // namespace

namespace {
template <class T>
T* Part(GameObject* root, const char* path) {
    Transform* t = root->transform().Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}
}  // namespace

void GameCesData::Awake() {
    // Made by the accessor (a scene run on its own): without its panel the narrative level
    // end would stop with nothing on screen and no way on.
    if (!HeiyeGa && !wudi) BuildPanel();
    ApplyHostSwitch();
    DontDestroyOnLoad(gameObject());
}

void GameCesData::BuildPanel() {
    std::string error;
    Template panel = Template::Load(kPanelTemplate, &error);
    if (!panel) {
        Debug::LogWarning("GameCesData: no panel (" + error + ")");
        return;
    }
    GameObject* root = Instantiate(panel, &transform());
    if (!root) return;
    BtnWudi = Part<Button>(root, "wudi/BtnWudi");
    tx = Part<Text>(root, "wudi/BtnWudi/Label");
    beishu = Part<Button>(root, "wudi/beishu");
    txbeishu = Part<Text>(root, "wudi/beishu/Label");
    if (Transform* t = root->transform().Find("wudi")) wudi = t->gameObject();
    if (Transform* t = root->transform().Find("HeiyeGa")) HeiyeGa = t->gameObject();
    HeyBtn = Part<Button>(root, "HeiyeGa/HeyBtn");
}

void GameCesData::ApplyHostSwitch() {
    // Without a bridge no host has said the toggles may show (a scene run on its own).
    const bool show = HostCallAndroid::Instance && HostCallAndroid::Instance->GameWuDi;
    if (wudi) wudi->SetActive(show);
}

void GameCesData::Start() {
    if (HeiyeGa) HeiyeGa->SetActive(false);
    if (HeyBtn) HeyBtn->onClick.AddListener([this] { HeyBtnInfo(); });
    if (tx && BtnWudi) {
        tx->SetText("关-无敌");
        if (txbeishu) txbeishu->SetText("关倍数");
        beishuISon = false;
        BtnWudi->onClick.AddListener([this] { ToggleWudi(); });
        if (beishu) beishu->onClick.AddListener([this] { ToggleBeishu(); });
    }
    StartCoroutine("isonTime", isonTime());
}

void GameCesData::Update() {
    // The level that armed the prompt has gone with its scene.
    if (ownedPrompt_ && !heyyaOwner_) {
        ownedPrompt_ = false;
        HeyyaAction = nullptr;
        ShowPrompt(false);
    }
}

bool GameCesData::IsPromptShown() const { return HeiyeGa && HeiyeGa->activeInHierarchy() && HeyyaAction; }

bool GameCesData::PromptUp() {
    GameCesData* panel = shownPrompt_.get();
    return panel && panel->IsPromptShown();
}

void GameCesData::ShowPrompt(bool show) {
    if (!HeiyeGa) return;
    const bool was = HeiyeGa->activeSelf();
    HeiyeGa->SetActive(show);
    if (show) shownPrompt_ = this;
    if (was != show) Trace::Event("screen").Str("name", "HeiyeGa").Str("state", show ? "shown" : "hidden");
}

void GameCesData::ArmPrompt(Object* owner, std::function<void()> action) {
    heyyaOwner_ = owner;
    ownedPrompt_ = owner != nullptr;
    HeyyaAction = std::move(action);
    ShowPrompt(true);
}

void GameCesData::HeyBtnInfo() {
    if (!HeyyaAction) return;
    ShowPrompt(false);
    // Cleared before the call, so an action that arms a new one keeps it.
    auto action = std::move(HeyyaAction);
    HeyyaAction = nullptr;
    ownedPrompt_ = false;
    heyyaOwner_ = nullptr;
    action();
}

void GameCesData::ToggleWudi() {
    Wudi = !Wudi;
    if (QAVLevelManager* manager = QAVLevelManager::InstanceQAV())
        if (manager->bubbleNarrative) manager->bubbleNarrative->setGameSet(Globals::isNarrativeModeRun());
    if (tx) tx->SetText(Wudi ? "开-无敌" : "关-无敌");
    Trace::Event("test_panel").Str("toggle", "Wudi").Bool("on", Wudi);
}

void GameCesData::ToggleBeishu() {
    beishuISon = !beishuISon;
    Time::SetTimeScale(beishuISon ? 10.f : 1.f);
    if (txbeishu) txbeishu->SetText(beishuISon ? "开-倍数" : "关-倍数");
    Trace::Event("test_panel").Str("toggle", "beishu").Bool("on", beishuISon);
}

Routine GameCesData::isonTime() {
    while (true) {
        co_await WaitForSeconds{1};
        // Only the speed toggle's own scale is held: switched off, it set 1 once, and a
        // level's slow motion is left alone.
        if (beishuISon && Time::timeScale() != 10.f) Time::SetTimeScale(10.f);
    }
}

void GameCesData::Fields(Archive& a) {
    a("Wudi", Wudi)("BtnWudi", BtnWudi)("tx", tx)("beishu", beishu)("beishuISon", beishuISon)("txbeishu", txbeishu)(
        "wudi", wudi)("HeiyeGa", HeiyeGa)("HeyBtn", HeyBtn);
}
