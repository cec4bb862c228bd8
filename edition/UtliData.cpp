/*
 * Answers the pointer question by asking EventSystem afresh on every call.
 */
#include "edition/UtliData.hpp"

#include "platform/ui/EventSystem.hpp"

bool UtliData::IsonPhyUI() const { return EventSystem::IsPointerOverGameObject(); }
