/*
 * Passes named clips to one shared player, a function-local static that is ready even during
 * static initialisation.
 */
#include "platform/kit/AudioClipRef.hpp"

namespace {
AudioClipRef::Player& player() {
    static AudioClipRef::Player p;
    return p;
}
}  // namespace

void AudioClipRef::SetPlayer(Player p) { player() = std::move(p); }

void AudioClipRef::Play(Vector3 at) const {
    if (!name.empty() && player()) player()(*this, at);
}
