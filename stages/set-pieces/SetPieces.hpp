#pragma once
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

// The feelings that orbit an ellipse in the later stages. Each feeling has its angular offset
// on the orbit and may have "Back" and "Front" children, shown behind or in front.
class OrbittingFeelings : public Component {
    VOVIV_COMPONENT(OrbittingFeelings, Component)
public:
    float radiusX = 30, radiusY = 6;
    float offset = 0;        // degrees added to the orbit angle
    float angularSpeed = 0;  // degrees a second while orbitting
    float rotationAngle = 0;
    bool isOrbitting = true;
    float minScale = 0.6f, maxScale = 1.0f;  // at the top and at the bottom of the ellipse
    std::vector<Ref<GameObject>> feelings;
    std::vector<float> angularOffsets;  // one a feeling

    void UpdateView();
    void FixedUpdate() override;
    void Fields(Archive& a) override;
};
