/*
 * Turns a press into a message: OnMouseDown drops it at the first failed check, otherwise traces
 * the tap and sends. Screen and menu are looked up among the parents on each press, so their
 * current state decides.
 */
#include "screens/TapMessage.hpp"

#include "edition/SingletonPlain.hpp"
#include "edition/UtliData.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "screens/MenuSelector.hpp"
#include "screens/QAVGUI.hpp"

REGISTER_COMPONENT(TapMessage);

void TapMessage::DeclareMessages(MessageBinder<TapMessage>& m) { m("OnMouseDown", &TapMessage::OnMouseDown); }

void TapMessage::OnMouseDown() {
    if (message.empty() || SingletonPlain<UtliData>::Instance().IsonPhyUI()) return;
    if (const QAVGUI* screen = GetComponentInParent<QAVGUI>(); screen && !screen->isShown()) return;
    // A menu its screen switched off (a pop-up or another screen has the input) takes no taps.
    if (const MenuSelector* menu = GetComponentInParent<MenuSelector>(); menu && !menu->isEnabled()) return;
    TraceMenu(*this, hasArgument ? argument : -1, message, "tap");
    // An argument of 0 is still sent as an argument; with hasArgument off the message carries an
    // empty one, and the trace shows -1.
    const MessageArg arg = hasArgument ? MessageArg(argument) : MessageArg();
    if (target)
        target->SendMessage(message, arg, true);
    else
        SendMessageUpwards(message, arg, true);
}

void TapMessage::Fields(Archive& a) { a("message", message)("hasArgument", hasArgument)("argument", argument)("target", target); }
