/*
 * Creates the player, places it at checkpoints and respawns it after death. Awake must precede
 * Start, because Start spawns the character that Awake created. The checkpoint list and the
 * current index are shared by spawning, respawning and insertion.
 */
#include "gameplay/LevelManager.hpp"

#include <algorithm>

#include "gameplay/SceneRequest.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "platform/kit/CheckPointBase.hpp"
#include "platform/kit/FollowCamera.hpp"
#include "platform/kit/GameManagerBase.hpp"

REGISTER_COMPONENT(LevelManager);

void LevelManager::Fields(Archive& a) {
    a("PlayerTemplate", PlayerTemplate)("DebugSpawn", DebugSpawn)("IntroFadeDuration", IntroFadeDuration)(
        "OutroFadeDuration", OutroFadeDuration);
}

void LevelManager::Awake() {
    instance_ = this;
    if (!PlayerTemplate) return;
    GameObject* go = Instantiate(PlayerTemplate, Vector3{0, 0, 0});
    if (!go) return;
    _player = go->GetComponent<CharacterBehaviour>();
    GameManagerBase::Instance()->Player = _player;
}

void LevelManager::Start() {
    _savedPoints = GameManagerBase::Instance()->Points;
    // With no checkpoints the index is -1, currentCheckPointBase returns null and nobody is
    // spawned.
    _currentCheckPointIndex = _checkpoints.empty() ? -1 : 0;
    _started = Clock::now();
    _cameraController = FindObjectOfType<FollowCamera>();
    if (auto* cp = currentCheckPointBase()) cp->SpawnPlayer(_player.get());
}

CheckPointBase* LevelManager::currentCheckPointBase() const {
    if (_currentCheckPointIndex < 0 || _currentCheckPointIndex >= int(_checkpoints.size())) return nullptr;
    return _checkpoints[_currentCheckPointIndex].get();
}

int LevelManager::checkPointIndexOf(const CheckPointBase* checkPoint) const {
    if (!checkPoint) return -1;
    for (size_t i = 0; i < _checkpoints.size(); ++i)
        if (_checkpoints[i].get() == checkPoint) return int(i);
    return -1;
}

void LevelManager::GotoLevel(const std::string& levelName) { StartCoroutine("GotoLevelCo", GotoLevelCo(levelName)); }

// The name is taken by value because the routine outlives the call that started it.
Routine LevelManager::GotoLevelCo(std::string levelName) {
    co_await WaitForSecondsRealtime{OutroFadeDuration};
    SceneRequest::LoadNow(levelName);
}

void LevelManager::KillPlayer() { StartCoroutine("KillPlayerCo", KillPlayerCo()); }

Routine LevelManager::KillPlayerCo() {
    if (_player) _player->Kill();
    co_await WaitForSeconds{1};
    // The same character object is spawned again, at whichever checkpoint is current after the
    // wait.
    if (auto* cp = currentCheckPointBase()) cp->SpawnPlayer(_player.get());
    _started = Clock::now();
}

void LevelManager::AddCheckPoints(CheckPointBase* chek) {
    if (!chek) return;
    // Index -1 inserts at the front, and index 0 of three checkpoints inserts at slot 1. The
    // current index stays valid because nothing before it moves; the clamp covers an index set
    // beyond the end.
    int at = std::clamp(_currentCheckPointIndex + 1, 0, int(_checkpoints.size()));
    _checkpoints.insert(_checkpoints.begin() + at, Ref<CheckPointBase>(chek));
}
