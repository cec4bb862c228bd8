#pragma once
#include "platform/core/Component.hpp"
#include "platform/render/SpriteRenderer.hpp"

class ScreenFader;

// The plain loading scene: the screen stays in the hand-over's colour while the wanted
// scene loads in the background.
class SceneLoadingBlank : public Component {
    VOVIV_COMPONENT(SceneLoadingBlank, Component)
public:
    Ref<ScreenFader> screenFader;
    Ref<SpriteRenderer> background;

    void Awake() override;
    void Start() override;
    void Fields(Archive& a) override;

private:
    Routine LoadScene();
};
