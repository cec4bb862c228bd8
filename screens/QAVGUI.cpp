#include "screens/QAVGUI.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/tween/NamedTween.hpp"
#include "platform/tween/Tween.hpp"

REGISTER_COMPONENT(QAVGUI);

void QAVGUI::Show() {
    gameObject()->SetActive(true);
    if (content) {
        NamedTween::Stop(content.get(), true);
        content->transform().localScale = Vector3(0.95f, 0.95f, 1);
        // comes to rest at full size
        NamedTween::ScaleTo(content.get(), {{"scale", Vector3(1, 1, 1)},
                                            {"time", 0.4f},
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
        Tween::Fade(overlay.get(), 0.65f, 0.3f).SetUpdate(true);
    }
    _isShown = true;
}

void QAVGUI::Hide() {
    gameObject()->SetActive(false);
    _isShown = false;
}

void QAVGUI::Fields(Archive& a) { a("GUISortingLayer", GUISortingLayer)("overlay", overlay)("content", content); }
