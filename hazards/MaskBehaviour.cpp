/*
 * Awake finds a renderer if none was assigned and, with isAutoSet, writes maskId to its material.
 * SetMaskId also works before Awake, because it looks up the renderer itself.
 */
#include "hazards/MaskBehaviour.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/SpriteRenderer.hpp"

REGISTER_COMPONENT(MaskBehaviour);

void MaskBehaviour::Fields(Archive& a) {
    a("maskId", maskId)("material", material)("spriteRenderer", spriteRenderer)("isAutoSet", isAutoSet);
}

void MaskBehaviour::Awake() {
    // An assigned renderer is kept, and spriteRenderer then stays as loaded.
    if (!material) TakeRenderer();
    if (isAutoSet) SetMaskId(maskId);
}

void MaskBehaviour::TakeRenderer() {
    spriteRenderer = GetComponent<SpriteRenderer>();
    material = spriteRenderer.get();
}

void MaskBehaviour::SetMaskId(int id) {
    maskId = id;
    if (!material) TakeRenderer();
    if (material) material->material().SetInt("_StencilMask", id);
}
