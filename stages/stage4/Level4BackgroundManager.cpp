/*
 * Start measures each background piece from its circle collider and stores the object and its
 * radius at the same index of two lists. Update then passes the camera position to Cull, which
 * switches pieces on or off by distance. Culling pauses while the player is dead.
 */
#include "stages/stage4/Level4BackgroundManager.hpp"

#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/CircleCollider2D.hpp"

REGISTER_COMPONENT(Level4BackgroundManager);

void Level4BackgroundManager::Start() {
    // A far-off start makes the first Cull exceed its one-unit threshold.
    prevPosition = Vector2{-1000, -1000};
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    player = Ref<VovivCharacter>(gm ? gm->PlayerQAV() : nullptr);
    if (GameObject* cam = GameObject::FindWithTag("MainCamera"))
        camera = Ref<QAVCameraController>(cam->GetComponent<QAVCameraController>());
    std::vector<CircleCollider2D*> colliders = gameObject()->GetComponentsInChildren<CircleCollider2D>(true);
    for (CircleCollider2D* c : colliders) {
        backgrounds.push_back(Ref<GameObject>(c->gameObject()));
        // The margin of 33 is added after scaling: radius 10 at scale 2 gives 53.
        backgroundRadius.push_back(c->radius * c->transform().localScale.x + 33);
    }
    for (auto it = colliders.rbegin(); it != colliders.rend(); ++it) Destroy(*it);
}

void Level4BackgroundManager::Update() {
    if (player && player->isKilled()) return;
    if (!camera) return;
    position = camera->transform().position();
    Cull(Vector2{position.x, position.y});
}

void Level4BackgroundManager::Cull(Vector2 c) {
    if ((c - prevPosition).magnitude() <= 1) return;
    for (size_t i = 0; i < backgrounds.size() && i < backgroundRadius.size(); ++i) {
        background = backgrounds[i];
        if (!background) continue;
        const Vector3 p = background->transform().position();
        const float d = (Vector2{p.x, p.y} - c).magnitude();
        // At exactly the radius a piece keeps its current state.
        if (background->activeSelf() && d > backgroundRadius[i])
            background->SetActive(false);
        else if (!background->activeSelf() && d < backgroundRadius[i])
            background->SetActive(true);
    }
    // Updated only after a full pass, so slow camera drift adds up until it triggers one.
    prevPosition = c;
}
