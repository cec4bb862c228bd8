/*
 * Runs the life of a screen object: activation, entry animation, deactivation and drawing order.
 * Show and Hide meet in the _isShown flag, which decides whether a trace event is due and which
 * subclasses read through isShown. Entry is animated and leaving is immediate, so Show resets the
 * start values of both tweens on each call.
 */
#include "screens/QAVGUI.hpp"

#include "hazards/SortingLayerHelper.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/tween/NamedTween.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/TextMesh.hpp"

REGISTER_COMPONENT(QAVGUI);

void QAVGUI::Awake() { sortingGroup = GetComponent<SortingGroup>(); }

namespace {
void TraceScreen(const QAVGUI& screen, const char* state) {
    Trace::Event("screen").Str("name", screen.gameObject()->name).Str("state", state);
}
}  // namespace

// Calling this on a screen that is already up replays the animation but writes no second trace
// event.
void QAVGUI::Show() {
    if (!_isShown) TraceScreen(*this, "shown");
    gameObject()->SetActive(true);
    if (content) {
        // The old tween goes first; left running, it could overwrite the start scale set below.
        NamedTween::Stop(content.get(), true);
        content->transform().localScale = Vector3(0.95f, 0.95f, 1);
        // comes to rest at full size
        NamedTween::ScaleTo(content.get(), {{"scale", Vector3(1, 1, 1)},
                                            {"time", kContentPop},
                                            {"islocal", true},
                                            {"ignoretimescale", true},
                                            {"easetype", std::string("easeOutBack")}});
    }
    if (overlay) {
        Tween::Kill(overlay.get(), false);
        Color c = overlay->color;
        c.a = 0;
        overlay->color = c;
        // unscaled, so it also plays while the game is paused
        Tween::Fade(overlay.get(), kOverlayAlpha, kOverlayFade).SetUpdate(true);
    }
    _isShown = true;
}

void QAVGUI::Hide() {
    if (_isShown) TraceScreen(*this, "hidden");
    gameObject()->SetActive(false);
    _isShown = false;
}

// With a sorting group, the group's order alone moves the screen and the renderers keep theirs.
// Without one, each renderer is renumbered into the layer's block: layer 7 turns an inner order of
// 23 into 73.
void QAVGUI::ChangeLayer(int layer) {
    if (sortingGroup) {
        sortingGroup->sortingOrder = layer;
        return;
    }
    GUISortingLayer = layer;
    // % truncates, so a negative inner order keeps its sign (-13 stays -3 within the block)
    auto reorder = [layer](int order) { return layer * 10 + order % 10; };
    for (SpriteRenderer* r : GetComponentsInChildren<SpriteRenderer>(true)) r->sortingOrder = reorder(r->sortingOrder);
    for (TextMesh* r : GetComponentsInChildren<TextMesh>(true)) r->sortingOrder = reorder(r->sortingOrder);
    for (SortingLayerHelper* h : GetComponentsInChildren<SortingLayerHelper>(true))
        h->orderInLayer = reorder(h->orderInLayer);
}

void QAVGUI::Fields(Archive& a) { a("GUISortingLayer", GUISortingLayer)("overlay", overlay)("content", content); }
