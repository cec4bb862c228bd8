/*
 * Streams level scenery by toggling the active state of pieces around the camera. Start looks up
 * the player and the tagged camera; Update works out the window and hands it to ApplyWindow, which
 * keeps no state of its own. Nothing is toggled while the player is killed or when no camera was
 * found.
 */
#include "gameplay/LevelBackgroundManager.hpp"

#include <cmath>

#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"

REGISTER_COMPONENT(LevelBackgroundManager);

void LevelBackgroundManager::Fields(Archive& a) {
    a("calculateX", calculateX)("calculateY", calculateY)("backgrounds", backgrounds);
    a("distanceX", distanceX)("distanceY", distanceY)("marginX", marginX)("marginY", marginY);
}

void LevelBackgroundManager::Start() {
    // Far from the usual level coordinates, so the first check normally passes the distance test.
    prevPosition = {-1000, -1000};
    player = QAVGameManager::InstanceQAV()->PlayerQAV();
    if (GameObject* cam = GameObject::FindWithTag("MainCamera")) camera = cam->GetComponent<QAVCameraController>();
}

void LevelBackgroundManager::Update() {
    // The player may be spawned or swapped after this component's start.
    if (!player) player = QAVGameManager::InstanceQAV()->PlayerQAV();
    if (player && player->isKilled()) return;
    if (!camera) return;
    Vector3 p = camera->transform().position();
    Vector2 at{p.x, p.y};
    float dx = at.x - prevPosition.x, dy = at.y - prevPosition.y;
    if (std::sqrt(dx * dx + dy * dy) <= 1.f) return;
    // With the default sizes, a MaximumZoom of 8.1 gives zoom 1.5 and a half width of (19.2 + 9.6)
    // * 1.5 = 43.2.
    zoom = camera->MaximumZoom / 5.4f;
    ApplyWindow(backgrounds, at, {(distanceX + marginX) * zoom, (distanceY + marginY) * zoom}, calculateX,
                calculateY);
    // Moved only when the pieces were checked, so slow drift adds up until it exceeds one unit.
    prevPosition = at;
}

void LevelBackgroundManager::ApplyWindow(const std::vector<Ref<GameObject>>& pieces, Vector2 center,
                                         Vector2 halfSize, bool calculateX, bool calculateY) {
    for (const Ref<GameObject>& piece : pieces) {
        if (!piece) continue;
        Vector3 p = piece->transform().position();
        float dx = std::fabs(p.x - center.x), dy = std::fabs(p.y - center.y);
        if (piece->activeSelf()) {
            // One enabled axis out of range is enough to hide a piece; showing it needs every
            // enabled axis in range.
            if ((calculateX && dx > halfSize.x) || (calculateY && dy > halfSize.y)) piece->SetActive(false);
        } else if ((!calculateX || dx < halfSize.x) && (!calculateY || dy < halfSize.y)) {
            piece->SetActive(true);
        }
    }
}
