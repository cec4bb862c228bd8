#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Routine.hpp"

class GameObject;

// A rope-bridge segment whose plank trembles while the bridges collapse.
class JungleBridge : public Component {
    VOVIV_COMPONENT(JungleBridge, Component)
public:
    static constexpr float kTremble = 0.04f;  // the plank's largest offset

    Ref<GameObject> bridge;  // the plank, a child
    Vector2 bridgeInitialPosition;
    bool isShaking = false;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<JungleBridge>& m) {
        m("StartShake", &JungleBridge::StartShake)("StopShake", &JungleBridge::StopShake);
    }

    void Awake() override;
    void Start() override {}
    void Update() override {}
    // One tremble at a time.
    void StartShake();
    // Ends the tremble and puts the plank back where it was created.
    void StopShake();
    Routine StartShakeCo();
};
