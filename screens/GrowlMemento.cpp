/*
 * Runs a card through three stages: Show resets it to the timer panel and slides it in,
 * UpdateTimer redraws the countdown from the numbers its caller passes, and ObtainMemento swaps in
 * the other panel. No time is counted here.
 */
#include "screens/GrowlMemento.hpp"

#include <algorithm>

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/i18n/NumberFormat.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/tween/NamedTween.hpp"
#include "platform/ui/TextMesh.hpp"
#include "state/ItemData.hpp"

REGISTER_COMPONENT(GrowlMemento);

void GrowlMemento::Show(const MementoData& memento) {
    if (panelTimer) panelTimer->SetActive(true);
    if (panelObtained) panelObtained->SetActive(false);
    if (icon) icon->SetSprite(memento.icon);
    // The widest of the four texts decides the layout. Above 2.456 units, background and content
    // move left by the excess, so a width of 3 gives x = -0.544.
    float w = 0;
    for (TextMesh* t : {text.get(), textTimer.get(), textMemento.get(), textPress.get()})
        if (t) w = std::max(w, t->bounds().size().x);
    if (w > 2.456f) {
        for (Transform* t : {background.get(), content.get()})
            if (t) t->localPosition = Vector3(-(w - 2.456f), t->localPosition.y, 0);
    } else if (background) {
        background->localPosition = Vector3(0, background->localPosition.y, 0);
    }
    NamedTween::MoveTo(gameObject(), {{"x", 0.f}, {"time", 1.f}, {"easetype", std::string("easeOutBack")}, {"islocal", true}});
}

void GrowlMemento::UpdateTimer(float t, float totalT) {
    if (textTimer) {
        std::string s = NumberFormat::Format(t, "#.0#");
        // The pattern has no required digit before the point, so 0.5 comes out as ".5" and needs
        // the zero to read "0.5s".
        if (t < 1) s = "0" + s;
        textTimer->SetText(s + "s");
    }
    // The hand turns clockwise with the time used up: 3 seconds left of 4 gives 1 / 4 * -360 = -90
    // degrees. A total of zero would divide by zero, so the hand is left as it is.
    if (clockHand && totalT != 0)
        clockHand->transform().localEulerAngles = Vector3(0, 0, (totalT - t) / totalT * -360.f);
}

void GrowlMemento::ObtainMemento() {
    if (panelTimer) panelTimer->SetActive(false);
    if (panelObtained) panelObtained->SetActive(true);
    if (Effect && icon) ObjectPool::Spawn(Effect, &icon->transform(), Vector3(0, 0, 0));
}

void GrowlMemento::Fields(Archive& a) {
    Growl::Fields(a);
    a("panelTimer", panelTimer)("panelObtained", panelObtained)("icon", icon)("text", text)("textTimer", textTimer)(
        "textMemento", textMemento)("textPress", textPress)("clockHand", clockHand)("Effect", Effect)(
        "content", content)("background", background);
}
