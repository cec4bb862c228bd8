/*
 * Ends a footprint's life by recycling its object instead of deleting it.
 */
#include "gameplay/FootStepEffect.hpp"

#include "platform/core/Registry.hpp"
#include "platform/pool/ObjectPool.hpp"

REGISTER_COMPONENT(FootStepEffect);

void FootStepEffect::Destroy() { ObjectPool::Recycle(gameObject()); }
