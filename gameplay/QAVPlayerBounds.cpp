/*
 * Takes the clamp's box from the level manager at Start, and later from whichever box
 * ChangeLevelBounds is given. Without a manager or box at Start, _bounds keeps what the base Start
 * left there.
 */
#include "gameplay/QAVPlayerBounds.hpp"

#include "gameplay/QAVLevelManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/physics/BoxCollider2D.hpp"

REGISTER_COMPONENT(QAVPlayerBounds);

void QAVPlayerBounds::Start() {
    PlayerBoundsClamp::Start();
    if (QAVLevelManager* lm = QAVLevelManager::InstanceQAV(); lm && lm->levelBounds)
        _bounds = lm->levelBounds->Collider();
}

void QAVPlayerBounds::KillPlayer() {
    if (QAVLevelManager* lm = QAVLevelManager::InstanceQAV()) lm->KillPlayer();
}

void QAVPlayerBounds::ChangeLevelBounds(LevelLimitsBox* newLevelBound) {
    Debug::Log("aaaaa");
    // A null box clears the old bounds instead of keeping them.
    _bounds = newLevelBound ? newLevelBound->Collider() : nullptr;
    if (!_player) _player = GetComponent<CharacterBehaviour>();
    if (!_playerCollider) _playerCollider = GetComponent<BoxCollider2D>();
    Clamp();
}
