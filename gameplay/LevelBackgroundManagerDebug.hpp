#pragma once
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

class QAVCameraController;

// Editing aid of the background streaming: applies the same window while a level is being
// edited (no zoom factor, every frame) and does nothing in play. Switched off, it switches
// every piece back on.
class LevelBackgroundManagerDebug : public Component {
    VOVIV_COMPONENT(LevelBackgroundManagerDebug, Component)
public:
    // Set by editing and content-check tools; the game itself always runs.
    static inline bool isEditing = false;

    bool calculateX = true;
    bool calculateY = true;
    std::vector<Ref<GameObject>> backgrounds;
    float distanceX = 19.2f;
    float distanceY = 10.8f;
    float marginX = 9.6f;
    float marginY = 5.4f;
    Ref<QAVCameraController> camera;

    void Fields(Archive& a) override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
};
