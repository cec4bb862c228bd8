/*
 * Switches the narrative bubble's visible object on or off, and does nothing when no object is
 * set.
 */
#include "story/CharacterBubbleNarrative.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(CharacterBubbleNarrative);

void CharacterBubbleNarrative::setGameSet(bool ison) {
    if (game) game->SetActive(ison);
}

void CharacterBubbleNarrative::Fields(Archive& a) { a("game", game); }
