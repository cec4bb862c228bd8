/*
 * Prepares the world map's surroundings and keeps scenery lined up with the camera. Start switches
 * off pausing and data viewing, marks input as map input and begins the song; Reset then handles
 * bounds, the player's speech bubble, the camera and the map dialogue. The two small components
 * follow a camera on their own, one in Update and one in the physics step. Managers are looked up
 * and null-checked at each use, so a missing one skips just its own step.
 */
#include "screens/LevelMap.hpp"

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVInputManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "state/SharedEffectLibrary.hpp"
#include "story/CharacterBubbleNarrative.hpp"
#include "state/GameConfig.hpp"
#include "state/PlayerData.hpp"
#include "state/QAVDataManager.hpp"
#include "state/StageData.hpp"
#include "story/CharacterDialogue.hpp"

REGISTER_COMPONENT(LevelMap);
REGISTER_COMPONENT(SceneMapBackground);
REGISTER_COMPONENT(MainMapSceneMove);

void LevelMap::Start() {
    Level::Start();
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->canBePaused = gm->canViewData = false;
    if (QAVInputManager* input = QAVInputManager::Instance()) input->isMap = true;
    if (song)
        if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(song, 1, 2, 2);
}

void LevelMap::Reset() {
    Level::Reset();
    QAVDataManager* dm = QAVDataManager::Instance();
    // One of three conditions is enough: the first stage beaten, the whole game completed, or a
    // config that unlocks everything. The list and its first entry are tested before isBeaten is
    // called.
    const bool open = (dm && !dm->stages.empty() && dm->stages[0] && dm->stages[0]->isBeaten()) ||
                      (dm && dm->playerData && dm->playerData->hasCompletedGame) ||
                      (GameConfig::Instance() && GameConfig::Instance()->unlockAllFeatures());
    if (open && levelBoundGameCompleted)
        if (QAVLevelManager* lm = levelManager.get()) lm->ChangeLevelBounds(levelBoundGameCompleted.get(), 0);
    if (player) {
        // A bubble found under the player is reused; the pool is asked only when there is none and
        // the library has a prefab.
        characterBubbleNarrative = player->GetComponentInChildren<CharacterBubbleNarrative>(true);
        const SharedEffectLibrary* library = SharedEffectLibrary::Instance();
        if (!characterBubbleNarrative && library && library->characterBubbleNarrative)
            if (GameObject* go = ObjectPool::Spawn(library->characterBubbleNarrative, &player->transform())) {
                // The bubble's size follows the player's x scale: 0.75 gives 1.2, and 1.5 gives
                // 2.4.
                float s = player->transform().localScale.x / 0.75f * 1.2f;
                go->transform().localScale = Vector3(s, s, s);
                characterBubbleNarrative = go->GetComponent<CharacterBubbleNarrative>();
            }
    }
    if (camera) {
        camera->ZoomSpeed = 0;
        camera->SetCameraZoom(7.02f);
        camera->fixedLookAhead = Vector3(0.001f, 0, 0);
    }
    if (CharacterDialogue* d = CharacterDialogue::Instance()) d->Play("map", 2);
}

void LevelMap::Fields(Archive& a) {
    Level::Fields(a);
    a("song", song)("levelBoundGameCompleted", levelBoundGameCompleted);
}

void SceneMapBackground::Update() {
    // Copies the whole position, z included, unlike MainMapSceneMove, which takes x alone.
    if (camera) transform().SetPosition(camera->transform().position());
}

void SceneMapBackground::Fields(Archive& a) { a("camera", camera); }

void MainMapSceneMove::Start() {
    // Looked up once; if the name isn't found, canv stays null and FixedUpdate does nothing.
    if (GameObject* cam = GameObject::Find("QAVMainCamera")) canv = &cam->transform();
}

void MainMapSceneMove::FixedUpdate() {
    if (!canv) return;
    Vector3 p = transform().position();
    float x = canv->position().x;
    if (p.x != x) transform().SetPosition(Vector3(x, p.y, p.z));
}
