/*
 * Previews the background window by calling the manager's ApplyWindow from Update with this
 * component's own sizes, so the preview matches play only while both components hold the same
 * values. OnEnable finds the camera that Update relies on.
 */
#include "gameplay/LevelBackgroundManagerDebug.hpp"

#include "gameplay/LevelBackgroundManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"

REGISTER_COMPONENT(LevelBackgroundManagerDebug);

void LevelBackgroundManagerDebug::Fields(Archive& a) {
    a("calculateX", calculateX)("calculateY", calculateY)("backgrounds", backgrounds);
    a("distanceX", distanceX)("distanceY", distanceY)("marginX", marginX)("marginY", marginY);
}

void LevelBackgroundManagerDebug::OnEnable() {
    if (GameObject* cam = GameObject::FindWithTag("MainCamera")) camera = cam->GetComponent<QAVCameraController>();
}

void LevelBackgroundManagerDebug::Update() {
    if (!isEditing || !camera) return;
    Vector3 p = camera->transform().position();
    LevelBackgroundManager::ApplyWindow(backgrounds, {p.x, p.y}, {distanceX + marginX, distanceY + marginY},
                                        calculateX, calculateY);
}

void LevelBackgroundManagerDebug::OnDisable() {
    // Does not ask isEditing: pieces hidden by the preview would otherwise stay inactive after it
    // stops.
    for (const Ref<GameObject>& piece : backgrounds)
        if (piece) piece->SetActive(true);
}
