#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Math.hpp"

class RenderDevice;
struct SpriteArt;

// Drawing a sprite's art from content/art, shared by world sprites and interface images.
namespace SpriteDrawing {
// The frame file for an animation phase (0..1 through the clip; below 0: by the sprite's fps
// on the game clock).
const std::string& FrameFile(const SpriteArt& art, float phase);
// Draws the art stretched onto a quad (target pixels, top-left, top-right, bottom-right,
// bottom-left); false when the sprite has no drawing to show (missing or unreadable).
bool DrawQuad(RenderDevice& device, const SpriteArt& art, const Vector2 corners[4], Color tint, float phase);
// Repeats the art over an upright rectangle of target pixels at `pixelsPerUnit`, with the edge
// strip along the top; false as above.
bool DrawTiled(RenderDevice& device, const SpriteArt& art, Rect pixels, float pixelsPerUnit, Color tint, float phase);
// Rasterises every frame of the art as DrawQuad (a quad of `quad` pixels) or DrawTiled (at
// `pixelsPerUnit`) would, ahead of the first draw.
void Prepare(const SpriteArt& art, Vector2 quad, float pixelsPerUnit);
// A stand-in shape is drawn for the sprite: counted, and logged once per sprite.
void NoteFallback(const SpriteArt& art);
int64_t fallbackDraws();
void ResetFallbackDraws();
}  // namespace SpriteDrawing
