#include "screens/QAVGUIGameMap.hpp"

#include "edition/EventCenter.hpp"
#include "platform/core/Registry.hpp"
#include "state/Globals.hpp"

REGISTER_COMPONENT(QAVGUIGameMap);

void QAVGUIGameMap::Awake() {
    QAVGUI::Awake();  // no boss bar on the map
    EventCenter::AddListener(EventTypes::UINit, CallBack(this, &QAVGUIGameMap::SedEvenIcon));
}

void QAVGUIGameMap::OnDestroy() {
    try {
        EventCenter::RemoveListener(EventTypes::UINit, CallBack(this, &QAVGUIGameMap::SedEvenIcon));
    } catch (const EventCenterError&) {
        // the bus was cleared meanwhile: nothing left to remove
    }
}

void QAVGUIGameMap::Start() { SedEvenIcon(); }

void QAVGUIGameMap::SedEvenIcon() {
    if (iconGoldfish) iconGoldfish->SetActive(Globals::isGoldfishModeRun());
    if (iconNarrative) iconNarrative->SetActive(Globals::isNarrativeModeRun());
}
