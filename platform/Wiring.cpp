// Connects the platform modules that were written apart: taps on colliders, term-bound
// texts and the screen settings.
#include "platform/display/Display.hpp"
#include "platform/display/QualitySettings.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/render/DisplaySettings.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Terms.hpp"

#include "platform/Wiring.hpp"

void WirePlatformModules() {
    EventSystem::SetColliderPicker([](Vector2 world) -> GameObject* {
        Collider2D* c = Physics2D::OverlapPoint(world);
        return c ? c->gameObject() : nullptr;
    });
    Terms::SetLookup([](const std::string& key, std::string& out) {
        if (!Localization::HasTerm(key)) return false;
        out = Localization::Translate(key);
        return true;
    });
    DisplaySettings::SetSource([] {
        IDisplay& d = Display::Get();
        DisplaySettings s;
        s.width = d.windowWidth();
        s.height = d.windowHeight();
        s.fullScreen = d.fullScreen();
        s.vSync = QualitySettings::vSyncCount() > 0;
        return s;
    });
}

namespace {
[[maybe_unused]] const bool wired = [] {
    WirePlatformModules();
    Localization::AddLanguageChangedListener([] { Terms::LanguageChanged(); });
    return true;
}();
}  // namespace
