/*
 * Hands the component's own object back to the pool on "Destroy".
 */
#include "hazards/AutoDestroyAnimation.hpp"

#include "platform/core/Registry.hpp"
#include "platform/pool/ObjectPool.hpp"

REGISTER_COMPONENT(AutoDestroyAnimation);

void AutoDestroyAnimation::Destroy() { ObjectPool::Recycle(gameObject()); }
