#pragma once
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"

class QAVCameraController;
class VovivCharacter;

// Keeps only the background pieces near the camera switched on. The window is a screen and a
// half each way, widened with the camera's widest zoom; the pieces are checked again only once
// the camera has moved more than one unit.
class LevelBackgroundManager : public Component {
    VOVIV_COMPONENT(LevelBackgroundManager, Component)
public:
    bool calculateX = true;
    bool calculateY = true;
    std::vector<Ref<GameObject>> backgrounds;
    float distanceX = 19.2f;  // one screen width
    float distanceY = 10.8f;  // one screen height
    float marginX = 9.6f;     // half a screen
    float marginY = 5.4f;
    Vector2 prevPosition{-1000, -1000};
    Ref<VovivCharacter> player;
    Ref<QAVCameraController> camera;
    float zoom = 1;

    void Fields(Archive& a) override;
    void Start() override;
    void Update() override;

    // Switches pieces off beyond the window and on within it; a piece exactly at the limit
    // keeps its state. Empty entries are skipped.
    static void ApplyWindow(const std::vector<Ref<GameObject>>& pieces, Vector2 center, Vector2 halfSize,
                            bool calculateX, bool calculateY);
};
