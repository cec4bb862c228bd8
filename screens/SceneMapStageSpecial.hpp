#pragma once
#include "platform/core/Math.hpp"
#include "screens/SceneMapStage.hpp"

// The special-runs node: its clock arm spins faster while the boy stands on it.
class SceneMapStageSpecial : public SceneMapStage {
    VOVIV_COMPONENT(SceneMapStageSpecial, SceneMapStage)
public:
    Ref<GameObject> clockArm;
    float clockArmSpeed = 0;  // degrees per second
    Vector3 clockArmRotation;

    void Start() override;
    void Update() override;
    void CharacterIn() override;
    void CharacterOut() override;
    void Fields(Archive& a) override;
};
