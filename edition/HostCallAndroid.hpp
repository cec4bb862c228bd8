#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/core/GameObject.hpp"

// The advert result texts the host sends.
struct QZShowResult {
    static constexpr const char* Finished = "VideoComplete";
    static constexpr const char* Skipped = "Skipped";
    static constexpr const char* Failed = "Failed";
    static constexpr const char* Closeed = "Close";
};

// The one link to the phone host, kept across scene loads. Game to host: argument-less calls
// on a fresh instance of the host class `AndroidPaht`. Host to game: the callbacks of the
// table below, addressed to this object by name with one text. It also owns the advert mask
// and a short-lived tip, and turns an Escape (the phone's back key) that no screen took into
// the host's exit.
class HostCallAndroid : public Component {
    VOVIV_COMPONENT(HostCallAndroid, Component)
public:
    static inline Ref<HostCallAndroid> Instance;

    Ref<GameObject> ExitGame;
    Ref<GameObject> _adTip;
    Ref<GameObject> _msgTip;
    static inline int gameCount = 0;
    bool GameWuDi = true;
    // Configuration only: never taken from preferences or from the host.
    std::string AndroidPaht;
    int _age = 0;
    std::string PrevacyStr;
    std::string PriveacyStr;
    std::string UseClausesStr;
    std::string PrivacyPolicyStr;
    // Run once on the host's reward; holds its owner weakly.
    Delegate<> RewardVideoCall;
    static inline float adkailv = 0.32f;
    float max_time = 2;
    float t_time = 0;
    bool isStart = false;

    // Game to host.
    void getQZSDKMsg();
    void InitQZSDK();
    void SDKExitGame();
    void showInterstitialAd();
    void ShowRewardVideoAd(Delegate<> call);

    // Host to game.
    void GameCesbool(const std::string& text);
    void ReceivePrivacyTitle(const std::string& text);
    void ReceivePrivacyContent(const std::string& text);
    void ReceiveUseClauses(const std::string& text);
    void ReceivePrivacyPolicy(const std::string& text);
    void age(const std::string& text);
    void exitGameMode(const std::string& text);
    void SetAd(const std::string& text);
    void QZADCallBack(const std::string& text);
    // Delivers a callback by name through the fixed table; false (and a log line) for any
    // other name.
    bool HostCallback(const std::string& method, const std::string& text);

    void SetMesk(bool show);
    void SetTip(bool show, const std::string& text);
    void quit();

    // The name of the host's start-up request method.
    static constexpr const char* kStartupMethod = "getQZSDKMsg";
    // The bridge as the start-up scene makes it.
    static constexpr const char* kTemplate = "templates/HostCallAndroid.json";
    // A run that starts past the start-up scene makes its bridge here, so it talks to the
    // same host as a full start. Nothing when there is one.
    static void EnsureBridge();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Fields(Archive& a) override;
    // The exit panel's "stay" button: the panel goes, the game goes on where it stood.
    void HideExitGame();
    // Whether the exit panel is up, or was closed this frame (the key that closed it is not
    // the game's): the game under it is held (its clock and its keys).
    static bool ExitAsked();
    static void DeclareMessages(MessageBinder<HostCallAndroid>& m) {
        m("quit", &HostCallAndroid::quit)("HideExitGame", &HostCallAndroid::HideExitGame);
    }

private:
    void CallHost(const char* method);
    std::string registeredAs_;
    float heldTimeScale_ = -1;  // the clock's scale while the exit panel holds it at 0
    static inline int64_t closedFrame_ = -1;
};
