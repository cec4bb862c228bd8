/*
 * Scales the shadow down as the player rises. When no player is set, the first Update looks him
 * up, moves the shadow under him and takes the present height difference as his standing height,
 * which presumes that he is on the ground then.
 */
#include "story/CharacterShadow.hpp"

#include <algorithm>

#include "gameplay/QAVGameManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "story/CharacterFollowingElement.hpp"

REGISTER_COMPONENT(CharacterShadow);

void CharacterShadow::Update() {
    if (!player && !looked_) {
        looked_ = true;
        if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) player = gm->PlayerQAV();
        if (player) {
            Vector3 own = transform().position();
            transform().SetPosition(Vector3(player->transform().position().x, own.y, own.z));
            // Follows the move, so that the follower records an x offset of 0.
            if (auto* follow = GetComponent<CharacterFollowingElement>()) follow->Reset();
            deltaY = player->transform().position().y - own.y;
        }
    }
    if (!player) return;
    float height = player->transform().position().y - transform().position().y;
    if (height > deltaY) {
        // 0.1 smaller per unit of height; never mirrored past nothing
        float s = std::max(0.f, 1 - (height - deltaY) / 10);
        // With a deltaY of 1, a height of 4 gives 0.7, and from 11 up the scale is 0.
        transform().localScale = Vector3(s, s, 0);
    }
}

void CharacterShadow::Fields(Archive& a) { a("player", player)("deltaY", deltaY); }
