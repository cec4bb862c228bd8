/*
 * Dresses a pooled after-image, fades it out and returns it to the pool. Init has to run after
 * each spawn, because the previous fade left the alpha at 0.
 */
#include "gameplay/VovivFloatingDashShilouette.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/tween/Tween.hpp"

REGISTER_COMPONENT(VovivFloatingDashShilouette);

void VovivFloatingDashShilouette::Init(float direction, float alpha) {
    if (renderer) {
        renderer->sprite = direction == 0.f ? spriteMid : direction > 0.f ? spriteRight : spriteLeft;
        renderer->color.a = alpha;
        Tween::Fade(renderer.get(), 0.f, 0.5f);
    }
    // Slightly longer than the 0.5 second fade, so the image is gone from view before it is
    // recycled.
    Invoke("DoRecycle", 0.51f);
}

void VovivFloatingDashShilouette::DoRecycle() { ObjectPool::Recycle(gameObject()); }
