/*
 * Shows a collectible according to its record. Reset, run on start and on a respawn at its
 * checkpoint, dims an unlocked one and re-arms the pick-up; a character's touch hands it to the
 * level manager and fades it out. isTriggered keeps a second touch from counting until the next
 * Reset, while the unlocked flag lives in the record and is just read here.
 */
#include "hazards/Memento.hpp"

#include "gameplay/QAVLevelManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/tween/NamedTween.hpp"
#include "state/Globals.hpp"
#include "state/ItemData.hpp"

REGISTER_COMPONENT(Memento);

namespace {
// The icon shows the record's sprite from the first frame: the level's loading makes it.
[[maybe_unused]] const bool iconGuessed = SpriteRenderer::AddSpriteGuess(
    [](const GameObject& g, std::vector<SpriteRenderer::ShownSprite>& shown) {
        if (const Memento* m = g.GetComponent<Memento>(); m && m->memento && m->icon)
            shown.push_back({m->icon.get(), m->memento->icon});
    });
}  // namespace

void Memento::Start() { Reset(); }

void Memento::onPlayerRespawnInThisCheckpoint(CheckPointBase*, CharacterBehaviour*) {
    if (!gameObject() || isDestroyPending() || gameObject()->isDestroyPending()) return;
    Reset();
}

void Memento::Reset() {
    const bool narrative = Globals::isNarrativeModeRun();
    // Brings back what a narrative reset switched off, but not an object that was inactive for
    // another reason.
    if (hiddenForNarrative_ && !narrative) {
        gameObject()->SetActive(true);
        hiddenForNarrative_ = false;
    }
    if (memento) {
        if (icon) icon->SetSprite(memento->icon);
        bool owned = memento->isUnlocked;
        // An owned one stays faintly visible at 0.2; one not yet owned returns to 1, which undoes
        // the fade to 0 of an earlier pick-up.
        NamedTween::FadeTo(gameObject(), {{"alpha", owned ? 0.2f : 1.f}, {"time", 0.01f}});
        if (sunburst) sunburst->SetActive(!owned);
    } else {
        gameObject()->SetActive(false);
    }
    if (narrative) {
        // An object without a record was deactivated just above, so it isn't marked for a later
        // return.
        if (gameObject()->activeSelf()) hiddenForNarrative_ = true;
        gameObject()->SetActive(false);
    }
    isTriggered = false;
}

void Memento::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject()->GetComponent<CharacterBehaviour>()) return;
    if (isTriggered || !memento || memento->isUnlocked) return;
    isTriggered = true;
    if (QAVLevelManager* lm = QAVLevelManager::InstanceQAV()) lm->MementoObtained(this);
    if (Effect) ObjectPool::Spawn(Effect, transform().position());
    NamedTween::FadeTo(gameObject(), {{"alpha", 0.f}, {"time", 0.1f}});
    if (sunburst) sunburst->SetActive(false);
}

void Memento::Fields(Archive& a) {
    a("memento", memento)("Effect", Effect)("icon", icon)("sunburst", sunburst);
}
