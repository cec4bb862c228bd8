#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"

class QAVCameraController;

// Shakes the camera when an animation event (or another callback bound in the scene) asks.
class ShakingCameraBehaviour : public Component {
    VOVIV_COMPONENT(ShakingCameraBehaviour, Component)
public:
    float intensity = 0;
    float duration = 0;
    Ref<QAVCameraController> camera;  // when not set, the level manager's, taken at the first shake

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<ShakingCameraBehaviour>& m) {
        m("ShakeCamera", &ShakingCameraBehaviour::ShakeCamera);
    }
    void ShakeCamera();
};
