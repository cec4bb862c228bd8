#include "edition/UtliData.hpp"

#include "edition/UtlisManager.hpp"
#include "platform/input/Pointer.hpp"
#include "platform/ui/EventSystem.hpp"

void UtliData::VideoPlay(Delegate<> unia) {
    UtlisManager::_instance().Play_Video(std::move(unia), {}, VideoEumType::None);
}

bool UtliData::IsonPhyUI() const {
    if (Pointer::touchCount() > 0) return EventSystem::IsPointerOverGameObject(Pointer::GetTouch(0).id);
    return EventSystem::IsPointerOverGameObject();
}
