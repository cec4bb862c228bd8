#pragma once
#include <vector>

#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"
#include "platform/kit/IRespawnListener.hpp"

class MaskBehaviour;

// Blood on an obstacle's sprites where the player touched it. The splats are pooled sprites
// that draw only over the sprite whose stencil reference they share; they hang under that
// sprite until the next respawn.
class ObstacleBloodSplatBehaviour : public Component, public IRespawnListener {
    VOVIV_COMPONENT(ObstacleBloodSplatBehaviour, Component)
public:
    std::vector<Ref<GameObject>> splats;    // made since the last reset
    int maskIdOffset = 0;                   // base of this obstacle's stencil references
    std::vector<Ref<MaskBehaviour>> components;  // sprites that take blood; empty: one sprite
    TransformRef parent;                    // where splats hang when `components` is empty

    void Fields(Archive& a) override;
    void Awake() override;

    // Gives the sprites their stencil references.
    void Init();
    // The splats of one contact at a world position.
    void SplatBlood(Vector3 position);
    // The invincible effect at a world position; not tracked, not cleared.
    void SplatInvincible(Vector3 position);
    // Moves every splat under a new parent (an obstacle swapping to its fallen or finish look).
    void SetSplatParent(Transform* parent, bool setSortingLayer);
    // Removes every splat.
    void Reset();
    void onPlayerRespawnInThisCheckpoint(CheckPointBase* checkpoint, CharacterBehaviour* player) override;

private:
    std::string ObstacleName() const;
};
