#pragma once

#include "platform/render/Sprite.hpp"
#include "platform/ui/Graphic.hpp"

// A texture shown as it is over the rectangle (pictures, videos), tinted by `color`.
class RawImage : public Graphic {
    VOVIV_COMPONENT(RawImage, Graphic)
public:
    Sprite texture;  // placeholder art by name; none: the rectangle is filled with the colour

    void DrawUI(RenderDevice& device, const Vector2 corners[4]) override { DrawArt(device, corners, texture); }

    void Fields(Archive& a) override {
        Graphic::Fields(a);
        a("texture", texture);
    }
};
