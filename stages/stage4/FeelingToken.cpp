/*
 * A one-shot trigger: the first contact with a VovivCharacter hides the icon and notifies the
 * objects above, and Reset arms it again.
 */
#include "stages/stage4/FeelingToken.hpp"

#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/Collider2D.hpp"

REGISTER_COMPONENT(FeelingToken);

void FeelingToken::Reset() {
    isTriggered = false;
    if (icon) icon->SetActive(true);
}

void FeelingToken::Hide() {
    isTriggered = true;
    if (icon) icon->SetActive(false);
}

void FeelingToken::OnTriggerEnter2D(Collider2D* other) {
    if (!other || isTriggered || !other->gameObject()->GetComponent<VovivCharacter>()) return;
    // Hiding first sets isTriggered, so another contact during the message cannot send it twice.
    Hide();
    SendMessageUpwards("TokenTouched", MessageArg{static_cast<Object*>(this)});
}
