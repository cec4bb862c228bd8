#pragma once

#include "platform/render/Sprite.hpp"
#include "platform/ui/Graphic.hpp"

// A sprite's placeholder art stretched over the rectangle, tinted by `color`.
class Image : public Graphic {
    VOVIV_COMPONENT(Image, Graphic)
public:
    Sprite sprite;  // none: the rectangle is filled with the colour

    void DrawUI(RenderDevice& device, const Vector2 corners[4]) override { DrawArt(device, corners, sprite); }

    void Fields(Archive& a) override {
        Graphic::Fields(a);
        a("sprite", sprite);
    }
};
