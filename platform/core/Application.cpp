#include "platform/core/Application.hpp"

#include "platform/core/Engine.hpp"

namespace {
bool headless = true;
std::string& Language() {
    static std::string l;
    return l;
}
}  // namespace

bool Application::isHeadless() { return headless; }
void Application::SetHeadless(bool h) { headless = h; }
const std::string& Application::languageOverride() { return Language(); }
void Application::SetLanguageOverride(std::string language) { Language() = std::move(language); }
void Application::Quit() { Engine::Get().RequestQuit(); }
