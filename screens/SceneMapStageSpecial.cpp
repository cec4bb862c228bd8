/*
 * Turns a clock arm every frame, its speed switched as the base class's arrival and departure
 * handlers are called. Start copies the arm's angles, and Update adds to that copy without reading
 * the transform back.
 */
#include "screens/SceneMapStageSpecial.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"

REGISTER_COMPONENT(SceneMapStageSpecial);

void SceneMapStageSpecial::Start() {
    SceneMapStage::Start();
    clockArmSpeed = -90;
    if (clockArm) clockArmRotation = clockArm->transform().eulerAngles();
}

void SceneMapStageSpecial::Update() {
    // Half a second adds -45 degrees at -90, and -180 at -360.
    clockArmRotation.z += clockArmSpeed * Time::deltaTime();
    if (clockArm) clockArm->transform().SetEulerAngles(clockArmRotation);
}

void SceneMapStageSpecial::CharacterIn() {
    SceneMapStage::CharacterIn();
    clockArmSpeed = -360;
}

void SceneMapStageSpecial::CharacterOut() {
    SceneMapStage::CharacterOut();
    clockArmSpeed = -90;
}

void SceneMapStageSpecial::Fields(Archive& a) {
    SceneMapStage::Fields(a);
    a("clockArm", clockArm);
}
