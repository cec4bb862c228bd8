/*
 * Loads the developer switches from an optional JSON file, once, and answers later queries from
 * the copies kept in the component.
 */
#include "state/GameConfig.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/Json.hpp"
#include "state/Globals.hpp"

REGISTER_COMPONENT(GameConfig);

void GameConfig::Init() {
    if (isInited) return;
    ConfigDataFormat config;
    std::string path = Folders::applicationDataPath() + "/" + kFileName;
    if (Files::Exists(path)) {
        std::string error;
        auto text = Files::Read(path, Files::kSaveBytes, &error);
        if (!text || !JsonText::Overlay(*text, config, &error)) {
            // a broken developer file must not switch anything on
            Debug::LogWarning(path + ": not read (" + error +
                              "); developer switches stay off");
            // Drops anything a failed overlay may already have written, so both switches are
            // false.
            config = ConfigDataFormat{};
        }
    }
    _invincibleMode = config.invincibleMode;
    _unlockAllFeatures = config.unlockAllFeatures;
    // Set after a missing or broken file too, so later calls do not try again.
    isInited = true;
}

// Asks the run state at each call, so the answer can change while the switch does not.
bool GameConfig::invincibleMode() const { return _invincibleMode || Globals::isNarrativeModeRun(); }
