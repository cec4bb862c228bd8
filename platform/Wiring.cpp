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
    // A tap goes to the collider nearest the camera (the smallest z) where several overlap,
    // as a ray from the camera would meet it: a panel standing in front of the ground gets it.
    EventSystem::SetColliderPicker([](Vector2 world) -> GameObject* {
        GameObject* best = nullptr;
        float bestZ = 0;
        for (Collider2D* c : Physics2D::OverlapPointAll(world)) {
            if (!c || !c->gameObject()) continue;
            const float z = c->transform().position().z;
            if (!best || z < bestZ) best = c->gameObject(), bestZ = z;
        }
        return best;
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
