#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/SpriteRenderer.hpp"

// A full-screen sprite that covers the screen in a colour and uncovers it, on scaled time.
class ScreenFader : public Component {
    VOVIV_COMPONENT(ScreenFader, Component)
public:
    Ref<SpriteRenderer> renderer;

    // Covers the screen: from transparent to `color` (its alpha is not used).
    void FadeIn(float duration, Color color);
    // Uncovers the screen: from `color` to transparent.
    void FadeOut(float duration, Color color);

    void Awake() override;
};
