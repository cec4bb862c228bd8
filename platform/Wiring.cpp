// Connects the platform modules that were written apart: taps on colliders, term-bound
// texts, the screen settings and the kit's sounds.
#include "platform/audio/SoundManager.hpp"
#include "platform/display/Display.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/kit/AudioClipRef.hpp"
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
        return s;
    });
    AudioClipRef::SetPlayer([](const AudioClipRef& clip, Vector3 at) {
        if (clip) SoundManager::Instance()->PlayAt(clip.name, at);
    });
}

namespace {
[[maybe_unused]] const bool wired = [] {
    WirePlatformModules();
    Localization::AddLanguageChangedListener([] { Terms::LanguageChanged(); });
    return true;
}();
}  // namespace
