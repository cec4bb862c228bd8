/*
 * Moves and switches a set of fence pieces as one group. Awake gathers them from the children, and
 * the later steps walk that list, passing over empty references. Reset hides and sinks the pieces,
 * either Build brings them up to local height 0, and UnBuild bursts them where they are. After a
 * burst, Reset has to come before the next Build, because Build only activates and moves a piece
 * and does not mend its parts.
 */
#include "stages/stage5/BossZazovoveBorders.hpp"

#include <string>

#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/tween/NamedTween.hpp"
#include "stages/stage5/BossZazovoveBorder.hpp"

REGISTER_COMPONENT(BossZazovoveBorders);

void BossZazovoveBorders::SetLocalY(GameObject* go, float y) {
    const Vector3 p = go->transform().localPosition.value();
    // x is kept, but the local z becomes 0 whatever it was.
    go->transform().localPosition = Vector3{p.x, y, 0};
}

void BossZazovoveBorders::Awake() {
    borders.clear();
    for (BossZazovoveBorder* b : GetComponentsInChildren<BossZazovoveBorder>(false)) {
        borders.emplace_back(b);
        SetLocalY(b->gameObject(), Random::Range(-8.f, -6.f));
    }
}

void BossZazovoveBorders::Reset() {
    // A sinking still under way would switch the pieces off at its end, so it is stopped before
    // they are set up anew.
    StopCoroutine("UnBuildCo");
    for (auto& b : borders) {
        if (!b) continue;
        GameObject* go = b->gameObject();
        // A running tween would go on writing the height and undo the depth set below.
        NamedTween::Stop(go);
        go->SetActive(false);
        b->Reset();
        SetLocalY(go, Random::Range(-14.f, -12.f));
    }
}

void BossZazovoveBorders::Build() {
    for (auto& b : borders) {
        if (!b) continue;
        b->gameObject()->SetActive(true);
        SetLocalY(b->gameObject(), 0);
    }
}

void BossZazovoveBorders::Build(float duration) {
    for (auto& b : borders) {
        if (!b) continue;
        GameObject* go = b->gameObject();
        go->SetActive(true);
        // Each piece draws its own delay, so the fence comes up unevenly: with a duration of 1,
        // pieces settle between 1 and 1.4 seconds after the call.
        NamedTween::MoveTo(go, {{"y", 0.f},
                                {"islocal", true},
                                {"time", duration},
                                {"delay", Random::Range(0.f, 0.4f)},
                                {"easetype", std::string("easeOutBack")}});
    }
}

void BossZazovoveBorders::UnBuild() {
    // 99 is above the piece's limit of 2, so one hit bursts it however cracked it was.
    for (auto& b : borders)
        if (b) b->DestroyBorder(kBurst);
    if (SoundManager* sound = SoundManager::Instance()) sound->Play(sfxDestroyed);
}

Routine BossZazovoveBorders::UnBuildCo() {
    // Drawn once, so the pieces start to sink together, though each has its own depth. The longest
    // case, 0.8 + 0.4 = 1.2 seconds, is just the wait before they are switched off.
    const float delay = Random::Range(0.f, 0.8f);
    for (auto& b : borders) {
        if (!b) continue;
        NamedTween::MoveTo(b->gameObject(), {{"y", Random::Range(-14.f, -12.f)},
                                             {"time", 0.4f},
                                             {"islocal", true},
                                             {"delay", delay},
                                             {"easetype", std::string("easeOutQuad")}});
    }
    co_await WaitForSeconds{1.2f};
    for (auto& b : borders)
        if (b) b->gameObject()->SetActive(false);
}
