#pragma once
#include "platform/render/Renderer.hpp"
#include "platform/render/Sprite.hpp"

// Draws a sprite's placeholder art, tinted by `color` (alpha included), through the object's
// transform.
class SpriteRenderer : public Renderer {
    VOVIV_COMPONENT(SpriteRenderer, Renderer)
public:
    Sprite sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    void SetSprite(std::string_view name) { sprite = Sprite::Find(name); }
    Bounds bounds() const override;
    void Fields(Archive& a) override {
        Super::Fields(a);
        a("sprite", sprite)("color", color)("flipX", flipX)("flipY", flipY);
    }

protected:
    void Draw(RenderDevice& device) override;
};
