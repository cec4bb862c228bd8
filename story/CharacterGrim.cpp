/*
 * Places and shows the reaper, and hides him either at once or through a coroutine that plays a
 * puff first. Both ways of hiding end in Hidden, which switches the whole object off.
 */
#include "story/CharacterGrim.hpp"

#include "platform/audio/SoundManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/core/Transform.hpp"

REGISTER_COMPONENT(CharacterGrim);

void CharacterGrim::Show(float x, float y, bool /*withSound*/) {
    transform().SetPosition(Vector3(x, y, 0));
    gameObject()->SetActive(true);
    SoundManager::Instance()->Play("sfx_grim");
    if (grim) grim->SetActive(true);
    if (explosion) explosion->SetActive(false);
    Trace::Event("reaper").Str("state", "shown");
}

void CharacterGrim::Hide(bool isInstantly) {
    // A second Hide restarts the puff, or cuts it short when instant, instead of leaving two
    // routines running.
    StopCoroutine("HideCo");
    // A routine cannot run on an inactive object: the puff would never end.
    if (isInstantly || !gameObject()->activeInHierarchy()) {
        Hidden();
        return;
    }
    StartCoroutine("HideCo", HideCo());
}

Routine CharacterGrim::HideCo() {
    if (explosion) {
        Vector3 at = grim ? grim->transform().localPosition : Vector3(0, 0, 0);
        // Sums two levels of local position: a sprite at (1, 0) under a parent at (0, 2) puts the
        // puff at (1, 2).
        if (grim && grim->transform().parent()) at = at + grim->transform().parent()->localPosition;
        explosion->transform().localPosition = at;
        explosion->SetActive(true);
    }
    co_await WaitForSeconds{0.2f};
    if (grim) grim->SetActive(false);
    co_await WaitForSeconds{0.3f};
    Hidden();
}

void CharacterGrim::Hidden() {
    // Read before switching off, so hiding an already hidden reaper leaves no second trace event.
    bool wasShown = gameObject()->activeSelf();
    gameObject()->SetActive(false);
    if (wasShown) Trace::Event("reaper").Str("state", "hidden");
}

void CharacterGrim::Fields(Archive& a) { a("grim", grim)("explosion", explosion); }
