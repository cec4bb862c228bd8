#pragma once
#include "platform/render/Renderer.hpp"
#include "platform/render/Sprite.hpp"

// Draws a sprite's art, tinted by `color` (alpha included), through the object's transform;
// a tiled sprite repeats its art over the scaled extent. The sprite's stand-in shape is drawn
// only when its art is missing.
class SpriteRenderer : public Renderer {
    VOVIV_COMPONENT(SpriteRenderer, Renderer)
public:
    Sprite sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    // Where an animator's clip is, 0..1, choosing the frame of an animated sprite; below 0
    // the sprite plays at its own rate.
    float animationPhase = -1;

    void SetSprite(std::string_view name) { sprite = Sprite::Find(name); }
    Bounds bounds() const override;
    // Rasterises the art of the active sprites below these objects at the size a camera of
    // `pixelsPerUnit` draws them, before they are first drawn.
    static void PrepareArt(const std::vector<GameObject*>& roots, float pixelsPerUnit);
    void Fields(Archive& a) override {
        Super::Fields(a);
        a("sprite", sprite)("color", color)("flipX", flipX)("flipY", flipY);
    }

protected:
    void Draw(RenderDevice& device) override;

private:
    bool DrawArt(RenderDevice& device, const SpriteArt& art);
};
