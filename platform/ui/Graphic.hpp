#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

class Canvas;
class RectTransform;
class RenderDevice;

// Something drawn on a canvas inside its RectTransform: the base of Image, RawImage and Text.
// A graphic with `raycastTarget` takes pointer hits (and so counts for "pointer over UI").
class Graphic : public Component {
    VOVIV_COMPONENT(Graphic, Component)
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The root canvas above this graphic, if any.
    Canvas* canvas() const;
    // Colour times the state tint a Button puts on its target graphic.
    Color drawColor() const;
    void SetStateTint(Color tint) { stateTint_ = tint; }

    // Draws into the device's target; corners are target pixels (top left, top right,
    // bottom right, bottom left).
    virtual void DrawUI(RenderDevice& device, const Vector2 corners[4]);

    void Awake() override;
    void Fields(Archive& a) override { a("color", color)("raycastTarget", raycastTarget); }

protected:
    // A sprite's art stretched over the quad, tinted by drawColor(); a plain fill without one.
    void DrawArt(RenderDevice& device, const Vector2 corners[4], const class Sprite& sprite);

private:
    Color stateTint_ = Color::white();
};
