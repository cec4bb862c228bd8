#pragma once
#include <utility>

#include "edition/EventDispatcher.hpp"

// The edition's touch direction buttons post on its second event bus; a journal menu takes
// them as its arrow flags. A menu M has OnBusDown/Left/Right/Up/None(Object*).
namespace MenuArrowBus {

template <class M>
void Listen(M* menu, bool on) {
    using namespace DemoObserver;
    const std::pair<EventID, void (M::*)(Object*)> table[] = {
        {EventID::OnSelectDown, &M::OnBusDown}, {EventID::OnSelectLeft, &M::OnBusLeft},
        {EventID::OnSelectRight, &M::OnBusRight}, {EventID::OnSelectUp, &M::OnBusUp},
        {EventID::None, &M::OnBusNone}};
    // Off at the end of a scene whose bus is already gone: nothing to remove, nothing to make.
    if (!on && !EventDispatcher::HasInstance()) return;
    for (const auto& [id, method] : table) {
        EventCallback callback(menu, method);
        if (on)
            EventDispatcherExtension::RegisterListener(menu, id, callback);
        else
            EventDispatcherExtension::RemoveListener(menu, id, callback);
    }
}

}  // namespace MenuArrowBus
