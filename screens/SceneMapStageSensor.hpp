#pragma once
#include "platform/core/Component.hpp"

// A node's trigger volume: tells the node, up the hierarchy, that the boy arrived or left.
class SceneMapStageSensor : public Component {
    VOVIV_COMPONENT(SceneMapStageSensor, Component)
public:
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
};
