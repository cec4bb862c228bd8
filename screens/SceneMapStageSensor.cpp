/*
 * Turns trigger contacts of the player into CharacterIn and CharacterOut messages, the names
 * SceneMapStage binds.
 */
#include "screens/SceneMapStageSensor.hpp"

#include "platform/core/Registry.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "platform/physics/Collider2D.hpp"

REGISTER_COMPONENT(SceneMapStageSensor);

namespace {
// Needs both component and tag, so other colliders crossing the volume send nothing.
bool IsPlayer(Collider2D* c) { return c && c->GetComponent<CharacterBehaviour>() && c->CompareTag("Player"); }
}  // namespace

void SceneMapStageSensor::OnTriggerEnter2D(Collider2D* other) {
    if (IsPlayer(other)) SendMessageUpwards("CharacterIn");
}

void SceneMapStageSensor::OnTriggerExit2D(Collider2D* other) {
    if (IsPlayer(other)) SendMessageUpwards("CharacterOut");
}
