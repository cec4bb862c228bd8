/*
 * Puts pooled blood sprites on an obstacle and hands them back on reset. Init numbers the sprites'
 * masks, and SplatBlood gives each new splat the number of the sprite it belongs to, so that both
 * share one stencil reference. Each blood splat is recorded in `splats`, the list that
 * SetSplatParent and Reset work from. When `components` has entries, splats hang under their own
 * sprites; when it is empty, they all hang under `parent`.
 */
#include "hazards/ObstacleBloodSplatBehaviour.hpp"

#include "hazards/MaskBehaviour.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/core/Transform.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "state/SharedEffectLibrary.hpp"

REGISTER_COMPONENT(ObstacleBloodSplatBehaviour);

namespace {
// Falls back to a renderer on the mask's own object. The result may be null, which TakeSorting
// accepts.
SpriteRenderer* SortingOf(MaskBehaviour* c) {
    if (c->spriteRenderer) return c->spriteRenderer.get();
    return c->GetComponent<SpriteRenderer>();
}

// Draws the splat one step above its sprite in the same layer: a sprite at order 5 puts the splat
// at 6. If either renderer is missing, the splat keeps the sorting it has.
void TakeSorting(GameObject* splat, const SpriteRenderer* from) {
    auto* sr = splat->GetComponent<SpriteRenderer>();
    if (!sr || !from) return;
    sr->sortingLayerName = from->sortingLayerName;
    sr->sortingOrder = from->sortingOrder + 1;
}
}  // namespace

void ObstacleBloodSplatBehaviour::Fields(Archive& a) {
    a("splats", splats)("maskIdOffset", maskIdOffset)("components", components)("parent", parent);
}

void ObstacleBloodSplatBehaviour::Awake() { Init(); }

void ObstacleBloodSplatBehaviour::Init() {
    // The number follows the list index, so an empty entry still uses one up: with offset 10 and
    // three entries, the second null, the others get 11 and 13.
    for (size_t k = 0; k < components.size(); ++k)
        if (components[k]) components[k]->SetMaskId(maskIdOffset + static_cast<int>(k) + 1);
    if (components.empty()) {
        if (auto* own = GetComponent<MaskBehaviour>()) own->SetMaskId(maskIdOffset + 1);
        // SetSplatParent does nothing for a null parent, so an unset one becomes this object's own
        // transform.
        if (!parent) parent = &transform();
    }
}

void ObstacleBloodSplatBehaviour::SplatBlood(Vector3 position) {
    const auto& templates = SharedEffectLibrary::Instance()->bloodSplats;
    if (templates.empty()) return;
    // The upper bound has to be exclusive here, since size() itself is not a valid index.
    const Template& tpl = templates[Random::Range(0, static_cast<int>(templates.size()))];
    const int quarterTurns = Random::Range(0, 4);
    const Vector3 at{position.x, position.y, 0};
    const Vector3 rotation{0, 0, 90.f * quarterTurns};

    // A pooled object can come back with the mask number and turn of its last use, so both are set
    // on every spawn.
    auto spawn = [&](int maskId) -> GameObject* {
        GameObject* go = ObjectPool::Spawn(tpl, at);
        if (!go) return nullptr;
        go->SetActive(true);
        if (auto* mask = go->GetComponent<MaskBehaviour>()) mask->SetMaskId(maskId);
        go->transform().SetEulerAngles(rotation);
        return go;
    };

    bool made = false;
    if (!components.empty()) {
        // Each sprite gets its own splat, all from one template at one point and with one turn, so
        // the pieces on neighbouring sprites line up as a single stain.
        for (const Ref<MaskBehaviour>& c : components) {
            if (!c) continue;
            GameObject* go = spawn(c->maskId);
            if (!go) continue;
            TakeSorting(go, SortingOf(c.get()));
            splats.emplace_back(go);
            go->transform().SetParent(&c->transform(), true);
            made = true;
        }
    } else if (GameObject* go = spawn(maskIdOffset + 1)) {
        // Must be listed before the call below, which finds the splats to attach by walking
        // `splats`.
        splats.emplace_back(go);
        SetSplatParent(parent, true);
        made = true;
    }
    if (made) Trace::Event("splat").Str("obstacle", ObstacleName());
}

void ObstacleBloodSplatBehaviour::SplatInvincible(Vector3 position) {
    const Template& tpl = SharedEffectLibrary::Instance()->invincibleEffect;
    if (!tpl) return;
    if (GameObject* go = ObjectPool::Spawn(tpl, Vector3{position.x, position.y, 0})) go->SetActive(true);
}

void ObstacleBloodSplatBehaviour::SetSplatParent(Transform* newParent, bool setSortingLayer) {
    // With `components` filled, each splat belongs to the sprite whose number it carries, so they
    // are not gathered under one parent.
    if (!components.empty() || !newParent) return;
    GameObject* host = newParent->gameObject();
    auto* sr = host->GetComponent<SpriteRenderer>();
    // The new host takes the number that single-sprite splats were spawned with, so they also show
    // on it.
    if (auto* mask = host->GetComponent<MaskBehaviour>()) mask->SetMaskId(maskIdOffset + 1);
    for (const Ref<GameObject>& splat : splats) {
        if (!splat) continue;
        splat->transform().SetParent(newParent, true);
        if (sr && setSortingLayer) TakeSorting(splat.get(), sr);
    }
}

void ObstacleBloodSplatBehaviour::Reset() {
    for (auto it = splats.rbegin(); it != splats.rend(); ++it) {
        // Splats that no longer exist are skipped. Clearing the list afterwards keeps a second
        // reset from recycling the same objects again.
        if (!*it) continue;
        (*it)->SetActive(false);
        ObjectPool::Recycle(it->get());
    }
    splats.clear();
}

void ObstacleBloodSplatBehaviour::onPlayerRespawnInThisCheckpoint(CheckPointBase*, CharacterBehaviour*) { Reset(); }

// The obstacle is the nearest object up the hierarchy that answers the contact message.
std::string ObstacleBloodSplatBehaviour::ObstacleName() const {
    for (Transform* t = &transform(); t; t = t->parent())
        for (Component* c : t->gameObject()->GetComponents<Component>())
            if (c->Messages() && c->Messages()->Find("ObjectTouched")) return t->gameObject()->name;
    // Nothing up the hierarchy handles the message, so the trace gets this object's name.
    return gameObject()->name;
}
