/*
 * Copies the layer name and order to the object's renderers once, in Awake, so changing the fields
 * afterwards does not reach them.
 */
#include "hazards/SortingLayerHelper.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/TrailRenderer.hpp"
#include "platform/ui/TextMesh.hpp"

REGISTER_COMPONENT(SortingLayerHelper);

void SortingLayerHelper::Awake() {
    auto apply = [this](Renderer* r) {
        // An object may lack some of the three kinds.
        if (!r) return;
        r->sortingLayerName = sortingLayer;
        r->sortingOrder = orderInLayer;
    };
    apply(GetComponent<TrailRenderer>());
    apply(GetComponent<ParticleSystem>());
    apply(GetComponent<TextMesh>());
}
