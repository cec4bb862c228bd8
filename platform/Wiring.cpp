// Connects the platform modules that were written apart: taps on colliders, term-bound
// texts and the screen settings.
#include <tuple>

#include "platform/core/GameObject.hpp"
#include "platform/core/Layers.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SortingLayer.hpp"
#include "platform/display/Display.hpp"
#include "platform/display/QualitySettings.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/render/DisplaySettings.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Terms.hpp"

#include "platform/Wiring.hpp"

namespace {
// Where an object is drawn: the frontmost of its renderers and its children's, as the
// renderer sorts them (layer, order, then nearer in z).
using DrawPlace = std::tuple<int, int, float>;
struct FoundPlace {
    bool found = false;  // nothing drawn yet
    DrawPlace place{};
};

bool AnswersPress(const GameObject* go) {
    for (const auto& c : go->components()) {
        const MessageTable* table = c->Messages();
        if (table && table->Find("OnMouseDown") && c->isActiveAndEnabled() && !c->isDestroyPending()) return true;
    }
    return false;
}

void Frontmost(GameObject* go, FoundPlace& best) {
    if (!go->activeInHierarchy()) return;
    for (Renderer* r : go->GetComponents<Renderer>()) {
        if (!r->enabled()) continue;
        SortKey k = r->MakeSortKey();
        DrawPlace p{k.groupLayer, k.groupOrder, -k.depth};
        if (!best.found || best.place < p) best = {true, p};
    }
    Transform& t = go->transform();
    for (int i = 0; i < t.childCount(); ++i) Frontmost(t.GetChild(i)->gameObject(), best);
}
}  // namespace

GameObject* PickClickable(Vector2 world) {
    const int ignored = LayerMask::NameToLayer("Ignore Raycast");
    GameObject* top = nullptr;
    FoundPlace topPlace;
    // Only what answers a press: triggers such as the level bounds, and whatever is drawn
    // but deaf, never hide a button.
    for (Collider2D* c : Physics2D::OverlapPointAll(world)) {
        GameObject* go = c->gameObject();
        if (!c->enabled() || !go->activeInHierarchy() || go->layer == ignored) continue;
        if (!AnswersPress(go)) continue;
        FoundPlace place;
        Frontmost(go, place);
        if (!top || (place.found && (!topPlace.found || topPlace.place < place.place))) {
            top = go;
            topPlace = place;
        }
    }
    return top;
}

void WirePlatformModules() {
    EventSystem::SetColliderPicker(PickClickable);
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
