#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"

// On a node of an arc path: the arc from this node to the next bends through `controlPoint`
// and is flattened into `numStep` segments.
class ArcObstaclePathNode : public Component {
    VOVIV_COMPONENT(ArcObstaclePathNode, Component)
public:
    TransformRef controlPoint;
    int numStep = 10;

    void Fields(Archive& a) override { a("controlPoint", controlPoint)("numStep", numStep); }
};
