/*
 * Slides two bars in and out by tweening their local y, and fades a sprite between clear and
 * opaque. Awake must find the sprite's renderer before Block or Unblock can have an effect;
 * without it both return at once.
 */
#include "screens/GUICinematics.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/tween/NamedTween.hpp"
#include "platform/tween/Tween.hpp"

REGISTER_COMPONENT(GUICinematics);

void GUICinematics::Awake() {
    Tween::Init();
    if (fader) faderRenderer = fader->GetComponent<SpriteRenderer>();
    if (faderRenderer) {
        Color c = faderRenderer->color;
        c.a = 0;
        faderRenderer->color = c;
    }
}

// The bars rest at local y 1.75 and -1.75, the same places StopCinematicMode sends them back to.
void GUICinematics::Start() {
    if (cinematicBlockTop) cinematicBlockTop->transform().localPosition = Vector3(0, kBarRest, 0);
    if (cinematicBlockBottom) cinematicBlockBottom->transform().localPosition = Vector3(0, -kBarRest, 0);
}

// Both bars meet the same target, y = 0 in their own parent's space, so one loop serves them. They
// are made active first and are not switched off again when they slide out.
void GUICinematics::StartCinematicMode(bool) {
    for (GameObject* bar : {cinematicBlockTop.get(), cinematicBlockBottom.get()}) {
        if (!bar) continue;
        bar->SetActive(true);
        NamedTween::MoveTo(bar, {{"y", 0.f}, {"time", 0.5f}, {"islocal", true}});
    }
}

void GUICinematics::StopCinematicMode(bool) {
    if (cinematicBlockTop) NamedTween::MoveTo(cinematicBlockTop.get(), {{"y", kBarRest}, {"time", 0.5f}, {"islocal", true}});
    if (cinematicBlockBottom)
        NamedTween::MoveTo(cinematicBlockBottom.get(), {{"y", -kBarRest}, {"time", 0.5f}, {"islocal", true}});
}

void GUICinematics::Block(float duration) { Block(duration, Color::white()); }

// The alpha is reset to 0 before the fade, so a call made while the cover is already up starts
// again from clear.
void GUICinematics::Block(float duration, Color color) {
    if (!faderRenderer) return;
    faderRenderer->color = Color(color.r, color.g, color.b, 0);
    Tween::Fade(faderRenderer.get(), 1, duration).SetUpdate(true);
}

// The mirror of Block: the cover jumps to fully opaque in the given colour, then clears over
// `duration`.
void GUICinematics::Unblock(float duration, Color color) {
    if (!faderRenderer) return;
    faderRenderer->color = Color(color.r, color.g, color.b, 1);
    Tween::Fade(faderRenderer.get(), 0, duration).SetUpdate(true);
}

void GUICinematics::Fields(Archive& a) {
    QAVGUI::Fields(a);
    a("cinematicBlockTop", cinematicBlockTop)("cinematicBlockBottom", cinematicBlockBottom)("fader", fader);
}
