/*
 * Opens and closes one panel and records each change in the trace. The entries in `controls` are
 * switched off at Start and again on each Show, so `kind` reaches the trace but does not alter
 * what is displayed.
 */
#include "screens/GUIControl.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/tween/NamedTween.hpp"

REGISTER_COMPONENT(GUIControl);

void GUIControl::Awake() {
    if (content) content->SetActive(false);
    isShown = false;
}

void GUIControl::Start() {
    for (auto& c : controls)
        if (c) c->SetActive(false);
}

void GUIControl::Show(Kind kind) {
    for (auto& c : controls) {
        if (!c) continue;
        // A tween still running on the entry is ended before the entry is switched off.
        NamedTween::Stop(c.get());
        c->SetActive(false);
    }
    isShown = true;
    if (content) content->SetActive(true);
    Trace::Event("control_hint").Int("kind", static_cast<int>(kind)).Bool("shown", true);
}

void GUIControl::Hide() {
    isShown = false;
    if (content) content->SetActive(false);
    Trace::Event("control_hint").Bool("shown", false);
}

void GUIControl::Fields(Archive& a) { a("content", content)("controls", controls); }
