#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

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
    // A component that picks a renderer's sprite itself once it runs (from records, at its
    // Start) says here which sprite that will be, given its object built off-stage; the
    // loading of a scene then makes that art too. Guesses live for the process.
    using ShownSprite = std::pair<const SpriteRenderer*, std::string>;
    using SpriteGuess = std::function<void(const GameObject& object, std::vector<ShownSprite>& shown)>;
    static bool AddSpriteGuess(SpriteGuess guess);
    void Fields(Archive& a) override {
        Super::Fields(a);
        a("sprite", sprite)("color", color)("flipX", flipX)("flipY", flipY);
    }

protected:
    void Draw(RenderDevice& device) override;

private:
    bool DrawArt(RenderDevice& device, const SpriteArt& art);
};
