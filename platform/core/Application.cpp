/*
 * Holds the program-wide settings for any code to read and passes Quit on to the engine; until
 * set, the program counts as headless and the folder name is "game".
 */
#include "platform/core/Application.hpp"

#include "platform/core/Engine.hpp"

namespace {
bool headless = true;
// Built on first call, so it can be used even while other files' globals are being set up.
std::string& Language() {
    static std::string l;
    return l;
}
std::string& FolderName() {
    static std::string n = "game";
    return n;
}
std::string& WindowTitle() {
    static std::string t;
    return t;
}
}  // namespace

bool Application::isHeadless() { return headless; }
void Application::SetHeadless(bool h) { headless = h; }
const std::string& Application::languageOverride() { return Language(); }
void Application::SetLanguageOverride(std::string language) { Language() = std::move(language); }
const std::string& Application::folderName() { return FolderName(); }
void Application::SetFolderName(std::string name) { FolderName() = std::move(name); }
const std::string& Application::windowTitle() { return WindowTitle(); }
void Application::SetWindowTitle(std::string title) { WindowTitle() = std::move(title); }
void Application::Quit() { Engine::Get().RequestQuit(); }
