#pragma once
#include <vector>

#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"

class SpriteRenderer;

// One loose shape of an abstract backdrop.
struct AbstractBackgroundObject {
    Ref<GameObject> obj;               // carries a sprite renderer
    float alphaChangeSpeed = 0.33f;    // opacity per second
    float positionChangeSpeed = 0.33f; // units per second
    Ref<SpriteRenderer> renderer;      // taken at first start
    float alphaMin = 0.3f;
    float alphaMax = 1.f;
    Vector2 positionMaxDistance{1, 1};  // half-size of the box around the backdrop's origin

    void Fields(Archive& a) {
        a("obj", obj)("alphaChangeSpeed", alphaChangeSpeed)("positionChangeSpeed", positionChangeSpeed);
        a("alphaMin", alphaMin)("alphaMax", alphaMax)("positionMaxDistance", positionMaxDistance);
    }
};

// Shapes of an abstract backdrop drift slowly inside their boxes and fade between random
// opacities, for as long as the scene lasts.
class AbstractBackground : public Component {
    VOVIV_COMPONENT(AbstractBackground, Component)
public:
    std::vector<AbstractBackgroundObject> objects;

    void Fields(Archive& a) override { a("objects", objects); }
    void Start() override;

private:
    Routine AlphaCo(size_t index);
    Routine DriftCo(size_t index);
};
