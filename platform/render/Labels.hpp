#pragma once
#include <string>

#include "platform/core/Math.hpp"

class RenderDevice;

// Small captions on placeholder art, rasterised once per text and kept as textures.
namespace Labels {
// Draws `text` centred on `centre` (target pixels) at about `pixelHeight` tall.
void Draw(RenderDevice& device, const std::string& text, Vector2 centre, float pixelHeight, Color color);
}
