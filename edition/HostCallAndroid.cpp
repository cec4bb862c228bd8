/*
 * Carries requests to the phone host and brings its answers back into the game. Requests go out
 * through Host::Call; answers arrive in the inbox under this object's name, and HostCallback looks
 * the method name up in a fixed table and runs the matching handler with one text. An advert puts
 * up the mask and keeps one pending reward at most, until QZADCallBack or a failed call clears it.
 * The exit question stops the clock in a similar way, until HideExitGame or OnDestroy restores the
 * saved scale.
 */
#include "edition/HostCallAndroid.hpp"

#include <charconv>
#include <utility>

#include "edition/GameCesData.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Content.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Template.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"
#include "platform/host/Host.hpp"
#include "platform/input/Input.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "platform/ui/Text.hpp"
#include "screens/MenuInput.hpp"

REGISTER_COMPONENT(HostCallAndroid);

namespace {
using Handler = void (HostCallAndroid::*)(const std::string&);
struct Callback {
    const char* name;
    Handler handler;
};
// The only names the host may call.
constexpr Callback kCallbacks[] = {
    {"GameCesbool", &HostCallAndroid::GameCesbool},
    {"ReceivePrivacyTitle", &HostCallAndroid::ReceivePrivacyTitle},
    {"ReceivePrivacyContent", &HostCallAndroid::ReceivePrivacyContent},
    {"ReceiveUseClauses", &HostCallAndroid::ReceiveUseClauses},
    {"ReceivePrivacyPolicy", &HostCallAndroid::ReceivePrivacyPolicy},
    {"age", &HostCallAndroid::age},
    {"exitGameMode", &HostCallAndroid::exitGameMode},
    {"SetAd", &HostCallAndroid::SetAd},
    {"QZADCallBack", &HostCallAndroid::QZADCallBack},
};
}  // namespace

void HostCallAndroid::Awake() {
    if (Instance && Instance.get() != this) {
        Destroy(gameObject());
    } else {
        Instance = this;
        // The name is kept because OnDestroy must unregister this same one, even if the object is
        // renamed meanwhile. The inbox callback tests its Ref, so a call after the component is
        // gone does nothing.
        registeredAs_ = gameObject()->name;
        Ref<HostCallAndroid> self = this;
        HostInbox::Register(registeredAs_, [self](const std::string& method, const std::string& text) {
            if (self) self->HostCallback(method, text);
        });
    }
    DontDestroyOnLoad(gameObject());
    getQZSDKMsg();
}

void HostCallAndroid::EnsureBridge() {
    if (Instance || !Content::Exists(kTemplate)) return;  // content of its own, without a host
    std::string error;
    Template bridge = Template::Load(kTemplate, &error);
    // A template that fails to load is logged and the run goes on with Instance empty, so users of
    // Instance have to test it.
    if (!bridge) {
        Debug::LogError("no host bridge: " + error);
        return;
    }
    Instantiate(bridge);
}

void HostCallAndroid::Start() {
    gameCount = 0;
    PlayerPrefs::SetInt("GameCount", gameCount);
}

void HostCallAndroid::OnDestroy() {
    // A duplicate turned away in Awake must not give up the name, the clock or the Instance that
    // belong to the live bridge.
    if (Instance.get() != this) return;
    // A bridge destroyed with the exit question open would otherwise leave the clock at 0.
    if (heldTimeScale_ >= 0) Time::SetTimeScale(heldTimeScale_);
    HostInbox::Unregister(registeredAs_);
    Instance = nullptr;
}

void HostCallAndroid::LateUpdate() {
    // After every screen's step: an Escape a screen took to close itself does not also leave.
    if (MenuInput::KeyDown(KeyCode::Escape)) {
        Debug::Log("退出游戏");
        SDKExitGame();
    }
}

void HostCallAndroid::Update() {
    if (Input::GetKeyDown(KeyCode::L)) QZADCallBack("Reward$VideoComplete");
    if (isStart) {
        // Tested before the time is added: with max_time 2 and frames of 0.5 s, t_time reaches 2
        // on the fourth frame and the tip goes on the fifth.
        if (max_time <= t_time) {
            if (_msgTip) _msgTip->SetActive(false);
            isStart = false;
        } else {
            t_time += Time::deltaTime();
        }
    }
}

void HostCallAndroid::CallHost(const char* method) {
    if (auto error = Host::Call(AndroidPaht, method)) Debug::Log("报错了：" + *error);
}

void HostCallAndroid::getQZSDKMsg() { CallHost(kStartupMethod); }
void HostCallAndroid::InitQZSDK() { CallHost("InitQZSDK"); }
void HostCallAndroid::SDKExitGame() { CallHost("exitGame"); }

void HostCallAndroid::showInterstitialAd() {
    SetMesk(true);
    if (auto error = Host::Call(AndroidPaht, "showInterstitialAd")) {
        SetMesk(false);  // no result will come to hide it
        Debug::Log("报错了：" + *error);
    }
}

void HostCallAndroid::ShowRewardVideoAd(Delegate<> call) {
    RewardVideoCall = {};
    SetMesk(true);
    // Stored before the host is called, so that a result arriving during the call already finds
    // it.
    RewardVideoCall = std::move(call);
    if (auto error = Host::Call(AndroidPaht, "ShowRewardVideoAd")) {
        // No result will come: the game must not stay behind the mask.
        SetMesk(false);
        RewardVideoCall = {};
        Trace::Event("advert").Str("result", "failed").Bool("granted", false);
        Debug::Log("报错了：" + *error);
    }
}

void HostCallAndroid::GameCesbool(const std::string& text) {
    GameWuDi = text == "true";
    // The panel is made before any callback can arrive: it follows the switch from here on.
    if (GameCesData* panel = FindObjectOfType<GameCesData>(true)) panel->ApplyHostSwitch();
}
void HostCallAndroid::ReceivePrivacyTitle(const std::string& text) { PrevacyStr = text; }
void HostCallAndroid::ReceivePrivacyContent(const std::string& text) { PriveacyStr = text; }
void HostCallAndroid::ReceiveUseClauses(const std::string& text) { UseClausesStr = text; }
void HostCallAndroid::ReceivePrivacyPolicy(const std::string& text) { PrivacyPolicyStr = text; }

// Turns the rating text into an index in the order 8, 12, 16: "12" gives 1, "16" gives 2, and an
// unknown or empty text gives 0, just as "8" does.
void HostCallAndroid::age(const std::string& text) {
    if (text == "12")
        _age = 1;
    else if (text == "16")
        _age = 2;
    else
        _age = 0;
}

void HostCallAndroid::exitGameMode(const std::string& text) {
    if (text == "sdkExit") return;  // the host ends the application itself
    if (!ExitGame) return;
    // Saved on the first request only: a second one while the question is open would save the 0
    // set here, and closing the panel would leave the game frozen.
    if (!ExitGame->activeSelf() && heldTimeScale_ < 0) {
        // Nothing moves under the question: a level does not go on killing the boy.
        heldTimeScale_ = Time::timeScale();
        Time::SetTimeScale(0);
    }
    ExitGame->SetActive(true);
}

void HostCallAndroid::HideExitGame() {
    // The frame is noted only when the panel was really open; ExitAsked then stays true for the
    // rest of this frame.
    if (ExitGame && ExitGame->activeSelf()) closedFrame_ = Time::frameCount();
    if (ExitGame) ExitGame->SetActive(false);
    // A negative value means that nothing is held, so a second call leaves the clock alone.
    if (heldTimeScale_ >= 0) Time::SetTimeScale(heldTimeScale_);
    heldTimeScale_ = -1;
}

bool HostCallAndroid::ExitAsked() {
    if (!Instance || !Instance->ExitGame) return false;
    return Instance->ExitGame->activeInHierarchy() || closedFrame_ == Time::frameCount();
}

void HostCallAndroid::SetAd(const std::string& text) {
    float v = 0;
    // Without the locale: "0.5" reads the same everywhere; anything that is not a number is 0.
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up: "0.5" gives 0.5, while "0.5x" stops early and gives 0.
    adkailv = (r.ec == std::errc() && r.ptr == text.data() + text.size() && !text.empty()) ? v : 0.f;
}

void HostCallAndroid::QZADCallBack(const std::string& text) {
    SetMesk(false);
    if (text == "Reward" || text == "veideoCes$VideoComplete") {
        // One grant per request: a repeated or stray result finds nothing pending.
        Delegate<> reward = std::move(RewardVideoCall);
        // The member is cleared before the reward runs, so a reward that asks for another advert
        // can store its own callback without losing it here.
        RewardVideoCall = {};
        Trace::Event("advert").Str("result", text).Bool("granted", bool(reward));
        if (reward) reward();
    } else {
        Trace::Event("advert").Str("result", text).Bool("granted", false);
    }
    Debug::Log("广告的回调：" + text);
}

bool HostCallAndroid::HostCallback(const std::string& method, const std::string& text) {
    for (const Callback& c : kCallbacks)
        if (method == c.name) {
            (this->*c.handler)(text);
            return true;
        }
    Debug::LogWarning("unknown host callback '" + method + "' ignored");
    return false;
}

void HostCallAndroid::SetMesk(bool show) {
    if (_adTip) _adTip->SetActive(show);
    Debug::Log(gameObject()->name);
    isStart = false;
}

void HostCallAndroid::SetTip(bool show, const std::string& text) {
    // Each call restarts the count, so a new text gets the full max_time.
    t_time = 0;
    isStart = true;
    if (!_msgTip) return;
    _msgTip->SetActive(show);
    if (Text* t = _msgTip->GetComponent<Text>()) {
        t->supportRichText = false;  // host text is data, not markup
        t->SetText(text);
    }
}

void HostCallAndroid::quit() { Application::Quit(); }

void HostCallAndroid::Fields(Archive& a) {
    a("ExitGame", ExitGame)("_adTip", _adTip)("_msgTip", _msgTip)("GameWuDi", GameWuDi)("AndroidPaht", AndroidPaht);
}
