#pragma once
#include <vector>

#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

class GameObject;
class QAVCameraController;
class VovivCharacter;

// Culls the floating stage's background pieces by their distance from the camera. Each piece
// is sized by a circle collider among the root's children, which is removed at first start;
// visibility is only recomputed once the camera has moved more than a unit.
class Level4BackgroundManager : public Component {
    VOVIV_COMPONENT(Level4BackgroundManager, Component)
public:
    std::vector<Ref<GameObject>> backgrounds;
    std::vector<float> backgroundRadius;  // parallel to `backgrounds`
    Vector2 prevPosition;
    Ref<VovivCharacter> player;
    Ref<QAVCameraController> camera;
    Ref<GameObject> background;
    Vector3 position;

    void Start() override;
    void Update() override;
    // One culling pass for the camera at `c`.
    void Cull(Vector2 c);
};
