#pragma once
#include <optional>
#include <string>

#include "platform/host/Host.hpp"

// The host of a desktop run. It answers the start-up request with its texts (a text that names
// a term goes in the game's language), grants a rewarded video at once, closes interstitials
// and answers an exit request by ending the program. The test panel shows only when
// `testPanel` is "true" (the --dev-panel option).
class DesktopHost : public HostBackend {
public:
    struct Settings {
        std::string hostClass = "voviv.host.Bridge";  // the only class it knows
        std::string bridgeObject = "HostCallAndroid";  // where its callbacks go
        std::string startupMethod = "getQZSDKMsg";
        std::string testPanel = "false";
        std::string privacyTitle, advisory, useClauses, privacyPolicy;
        std::string age = "12";
        std::string ad = "0.32";
    };
    static constexpr const char* kSettingsFile = "host/desktop_host.json";

    explicit DesktopHost(Settings s) : s_(std::move(s)) {}
    // From the content file; nullopt with the reason when it is missing or malformed.
    static std::optional<Settings> LoadSettings(const std::string& path, std::string* error);
    // This run's settings: the content file's, or the built-in ones when content has none.
    // nullopt with the reason when the file is broken.
    static std::optional<Settings> ContentSettings(std::string* error);

    std::optional<std::string> CallVoid(std::string_view hostClass, std::string_view method) override;
    const Settings& settings() const { return s_; }

private:
    void Send(const char* method, const std::string& text);
    std::string Say(const std::string& setting) const;
    Settings s_;
};
