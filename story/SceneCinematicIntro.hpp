#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

// The intro cinematic's own script; the scene's storyboard and SceneCinematic do the work.
class SceneCinematicIntro : public Component {
    VOVIV_COMPONENT(SceneCinematicIntro, Component)
public:
    Ref<GameObject> mainCamera;
    void Fields(Archive& a) override;
};
