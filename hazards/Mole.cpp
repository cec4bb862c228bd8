#include "hazards/Mole.hpp"

#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "platform/kit/GameManagerBase.hpp"
#include "platform/render/Animator.hpp"

REGISTER_COMPONENT(Mole);

void Mole::Awake() {
    animator = GetComponent<Animator>();
    initScale = transform().localScale.x;
}

void Mole::Start() { player = GameManagerBase::Instance()->Player.get(); }

void Mole::Update() {
    // The boy may be spawned after the mole's first start.
    if (!player) player = GameManagerBase::Instance()->Player.get();
    if (!player) return;
    const Vector3 p = player->transform().position(), own = transform().position();
    const float d = std::hypot(p.x - own.x, p.y - own.y);
    if (isIn && d < kDuckBelow) {
        if (animator) animator->SetBool("isIn", false);
        isIn = false;
    } else if (!isIn && d > kPeekFrom && d < kPeekTo) {
        if (animator) animator->SetBool("isIn", true);
        isIn = true;
    }
    // A zero z scale would make the transform singular, so z keeps its value.
    Vector3 s = transform().localScale;
    if (s.x > 0 && p.x > own.x)
        transform().localScale = {-initScale, initScale, s.z};
    else if (s.x < 0 && p.x < own.x)
        transform().localScale = {initScale, initScale, s.z};
}
