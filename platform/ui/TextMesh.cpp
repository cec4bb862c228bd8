/*
 * Measures and draws a text placed in the world. Measuring lays the text out at one raster pixel
 * per font pixel and caches the result, which bounds() scales and offsets by the anchor. Drawing
 * finds how large a font pixel appears on the target, gets a texture at that scale and sends its
 * corners through the object's transform.
 */
#include "platform/ui/TextMesh.hpp"

#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/TextTexture.hpp"

REGISTER_COMPONENT(TextMesh);

TextMesh::TextMesh() : texture_(std::make_unique<TextTexture>()) {}
TextMesh::~TextMesh() = default;

Vector2 TextMesh::MeasuredSize() const {
    TextSettings s = settings();
    // Colour is left out of the comparison because it does not affect size.
    bool same = measuredValid_ && measuredText_ == text && s.fontSize == measuredSettings_.fontSize &&
                s.fontStyle == measuredSettings_.fontStyle && s.richText == measuredSettings_.richText &&
                s.lineSpacing == measuredSettings_.lineSpacing;
    if (!same) {
        TextLayout l = LayoutText(text, s);
        // An empty text would still lay out as one line with a height, so its size is forced to
        // zero.
        measured_ = text.empty() ? Vector2{} : Vector2{l.width, l.height};
        measuredText_ = text;
        measuredSettings_ = s;
        measuredValid_ = true;
    }
    return measured_;
}

Bounds TextMesh::bounds() const {
    Vector2 size = MeasuredSize();
    int row = static_cast<int>(anchor) / 3, col = static_cast<int>(anchor) % 3;
    float k = characterSize * 0.1f;
    float bx = -col * size.x / 2, by = -row * size.y / 2;  // font pixels, y down
    // Flips y: upper left, 40 by 10 font pixels and k = 0.1 give x 0, y -1, width 4, height 1.
    return WorldBounds({bx * k, -(by + size.y) * k, size.x * k, size.y * k});
}

void TextMesh::Draw(RenderDevice& device) {
    if (text.empty() || color.a <= 0) return;
    const float k = characterSize * 0.1f;
    Transform::Matrix m = transform().LocalToWorld();
    // Font pixels (x right, y down from the anchor point) to target pixels.
    auto pixelOf = [&](float x, float y) { return device.WorldToPixel(m.Apply({x * k, -y * k, 0})); };
    Vector2 o = pixelOf(0, 0);
    float ppu = (pixelOf(1, 0) - o).magnitude();
    // Also drops NaN and extreme magnification.
    if (!(ppu > 0.01f) || ppu > 100.f) return;
    TextTexture::Key key;
    key.text = text;
    key.settings = settings();
    key.alignment = alignment == Alignment::Left     ? TextAnchor::UpperLeft
                    : alignment == Alignment::Center ? TextAnchor::UpperCenter
                                                     : TextAnchor::UpperRight;
    key.anchor = anchor;
    // No box: the block sits around the origin, and the box sizes stay 0.
    key.inBox = false;
    key.pxPerUnit = ppu;
    const TextRaster* raster = nullptr;
    SDL_Texture* tex = texture_->Get(device, key, &raster);
    if (!tex) return;
    // Back to font pixels, so that pixelOf applies rotation and mirroring to the quad.
    float x0 = raster->x / ppu, y0 = raster->y / ppu;
    float x1 = (raster->x + raster->width) / ppu, y1 = (raster->y + raster->height) / ppu;
    Vector2 quad[4] = {pixelOf(x0, y0), pixelOf(x1, y0), pixelOf(x1, y1), pixelOf(x0, y1)};
    device.DrawTexture(tex, quad, {1, 1, 1, color.a});
}
