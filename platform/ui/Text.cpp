/*
 * Measures and draws a text inside its rectangle. The preferred sizes come from a layout at one
 * pixel per unit and need no device. DrawUI instead derives the on-screen scale from the corners
 * it is given, asks its cached texture for a raster at that scale, and maps the raster onto the
 * rectangle's edges.
 */
#include "platform/ui/Text.hpp"

#include <cmath>

#include "platform/core/Registry.hpp"
#include "platform/render/RenderDevice.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/TextTexture.hpp"

REGISTER_COMPONENT(Text);

Text::Text() : texture_(std::make_unique<TextTexture>()) {}
// Defined here, where TextTexture is complete: unique_ptr needs the full type to delete it.
Text::~Text() = default;

TextSettings Text::settings() const { return {fontSize, fontStyle, supportRichText, lineSpacing, color}; }

float Text::preferredWidth() const { return LayoutText(text, settings()).widthUnits(); }

float Text::preferredHeight() const {
    float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? rectTransform()->rect().width : 0;
    return LayoutText(text, settings(), 1, wrap > 0 ? wrap : 0).heightUnits();
}

void Text::DrawUI(RenderDevice& device, const Vector2 corners[4]) {
    if (text.empty()) return;
    // Raster pixels per canvas unit: the on-screen length of the rectangle's top edge.
    Rect r = rectTransform()->rect();
    Vector2 top = corners[1] - corners[0], side = corners[3] - corners[0];
    // A rectangle 200 units wide whose top edge spans 300 pixels gives 1.5. The left edge stands
    // in when the width is zero.
    float ppu = r.width > 0 ? top.magnitude() / r.width : (r.height > 0 ? side.magnitude() / r.height : 1.f);
    // Written as a negation so that NaN is rejected too.
    if (!(ppu > 0.01f)) return;
    TextTexture::Key key;
    key.text = text;
    key.settings = settings();
    key.settings.color = drawColor();
    key.alignment = key.anchor = alignment;
    key.pxPerUnit = ppu;
    key.wrapWidth = horizontalOverflow == HorizontalWrapMode::Wrap && r.width > 0 ? r.width : 0;
    key.boxWidth = r.width * ppu;
    key.boxHeight = r.height * ppu;
    const TextRaster* raster = nullptr;
    SDL_Texture* tex = texture_->Get(device, key, &raster);
    if (!tex) return;
    // Box-local raster pixels to target pixels along the rectangle's edges.
    auto at = [&](float x, float y) {
        // The floor avoids dividing by zero when an edge has collapsed.
        Vector2 u = top * (1.f / std::max(top.magnitude(), 1e-6f));
        Vector2 v = side * (1.f / std::max(side.magnitude(), 1e-6f));
        return corners[0] + u * x + v * y;
    };
    float x0 = static_cast<float>(raster->x), y0 = static_cast<float>(raster->y);
    float x1 = x0 + raster->width, y1 = y0 + raster->height;
    Vector2 quad[4] = {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)};
    Color c = drawColor();
    // The raster already holds the colour, so the tint carries only alpha.
    device.DrawTexture(tex, quad, {1, 1, 1, c.a});
}
