#include "edition/DesktopHost.hpp"

#include "platform/core/Application.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Content.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/Json.hpp"
#include "platform/i18n/Localization.hpp"

std::optional<DesktopHost::Settings> DesktopHost::LoadSettings(const std::string& path, std::string* error) {
    std::string why;
    auto text = Files::Read(path, Files::kScriptBytes, &why);
    if (!text) {
        if (error) *error = path + ": cannot be read (" + why + ")";
        return std::nullopt;
    }
    Settings s;
    bool ok = JsonText::ReadStrictWith(
        *text,
        [&](Archive& a) {
            a("hostClass", s.hostClass)("bridgeObject", s.bridgeObject)("startupMethod", s.startupMethod)(
                "testPanel", s.testPanel)("privacyTitle", s.privacyTitle)("advisory", s.advisory)(
                "useClauses", s.useClauses)("privacyPolicy", s.privacyPolicy)("age", s.age)("ad", s.ad);
        },
        path, error);
    if (!ok) return std::nullopt;
    return s;
}

std::optional<DesktopHost::Settings> DesktopHost::ContentSettings(std::string* error) {
    if (!Content::Exists(kSettingsFile)) return Settings{};
    return LoadSettings(Content::PathOf(kSettingsFile), error);
}

namespace {
// Without a back end set, a run talks to the desktop host; a broken file falls back to the
// built-in settings with a warning.
const bool kDefaultHost = [] {
    Host::SetDefaultBackend([]() -> std::unique_ptr<HostBackend> {
        std::string error;
        auto settings = DesktopHost::ContentSettings(&error);
        if (!settings) {
            Debug::LogWarning("desktop host: " + error + "; using built-in settings");
            settings = DesktopHost::Settings{};
        }
        return std::make_unique<DesktopHost>(std::move(*settings));
    });
    return true;
}();
}  // namespace

void DesktopHost::Send(const char* method, const std::string& text) {
    HostInbox::Post({s_.bridgeObject, method, text});
}

// A setting that names a term is sent in the game's language, as a phone host answers in
// the phone's.
std::string DesktopHost::Say(const std::string& setting) const {
    return Localization::HasTerm(setting) ? Localization::Translate(setting) : setting;
}

std::optional<std::string> DesktopHost::CallVoid(std::string_view hostClass, std::string_view method) {
    if (hostClass != s_.hostClass) return "class not found: " + std::string(hostClass);
    if (method == s_.startupMethod) {
        Send("GameCesbool", s_.testPanel);
        Send("ReceivePrivacyTitle", Say(s_.privacyTitle));
        Send("ReceivePrivacyContent", Say(s_.advisory));
        Send("ReceiveUseClauses", Say(s_.useClauses));
        Send("ReceivePrivacyPolicy", Say(s_.privacyPolicy));
        Send("age", s_.age);
        Send("SetAd", s_.ad);
    } else if (method == "InitQZSDK") {
        // nothing to initialise on a desktop
    } else if (method == "ShowRewardVideoAd") {
        Send("QZADCallBack", "Reward");
    } else if (method == "showInterstitialAd") {
        Send("QZADCallBack", "Close");
    } else if (method == "exitGame") {
        // A desktop has no exit dialog of its own: the game's exit panel asks, and its quit
        // button ends the program.
        Send("exitGameMode", "");
    } else {
        return "no method " + std::string(method) + " on " + std::string(hostClass);
    }
    return std::nullopt;
}
