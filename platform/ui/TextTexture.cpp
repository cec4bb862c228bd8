/*
 * Keeps one text's rendered pixels as an SDL texture. Get compares the requested key with the
 * stored one and returns the existing texture when they match under the same renderer generation;
 * otherwise it drops the old texture, lays out and rasterises the text, and uploads the result.
 * The raster's position and size outlive its pixels, since callers need them to place the quad.
 */
#include "platform/ui/TextTexture.hpp"

#include <SDL2/SDL.h>

#include <cmath>

#include "platform/render/RenderDevice.hpp"

namespace {
int64_t rebuilds = 0;
}

// Alpha is left out, so a fading text keeps its texture.
bool TextTexture::Key::operator==(const Key& o) const {
    const TextSettings &a = settings, &b = o.settings;
    return text == o.text && a.fontSize == b.fontSize && a.fontStyle == b.fontStyle && a.richText == b.richText &&
           a.lineSpacing == b.lineSpacing && a.color.r == b.color.r && a.color.g == b.color.g &&
           a.color.b == b.color.b && alignment == o.alignment && anchor == o.anchor &&
           inBox == o.inBox && pxPerUnit == o.pxPerUnit && wrapWidth == o.wrapWidth && boxWidth == o.boxWidth &&
           boxHeight == o.boxHeight;
}

TextTexture::~TextTexture() { Drop(); }

void TextTexture::Drop() {
    // A texture of an older renderer died with it.
    if (texture_ && generation_ == RenderDevice::Get().generation() && RenderDevice::Get().isOpen()) {
        RenderDevice::Get().Flush();  // this frame's draws may use it
        SDL_DestroyTexture(texture_);
    }
    texture_ = nullptr;
    valid_ = false;
}

int64_t TextTexture::Rebuilds() { return rebuilds; }

SDL_Texture* TextTexture::Get(RenderDevice& device, const Key& key, const TextRaster** raster) {
    // A text riding on a moving camera measures its scale afresh each frame, a few parts in
    // 100000 off: a window keeps the texture it has for such a change.
    auto same = [&] {
        if (key == key_) return true;
        if (!device.deferArt() || !(key_.pxPerUnit > 0)) return false;
        // Takes over the stored scale and box, so that == checks everything else exactly;
        // wrapWidth is among the exact fields.
        Key k = key;
        k.pxPerUnit = key_.pxPerUnit;
        k.boxWidth = key_.boxWidth;
        k.boxHeight = key_.boxHeight;
        // The tolerance is measured from the scale last rasterised, as key_ stays unchanged on a
        // near match. Slow drift therefore still ends in a rebuild: 1.5 holds up to about 1.5015.
        auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-3f * std::fabs(b); };
        return k == key_ && near(key.pxPerUnit, key_.pxPerUnit) && near(key.boxWidth, key_.boxWidth) &&
               near(key.boxHeight, key_.boxHeight);
    };
    if (valid_ && generation_ == device.generation() && same()) {
        *raster = &raster_;
        return texture_;
    }
    // Forgets a texture of another generation before Drop, which must not destroy it.
    if (generation_ != device.generation()) texture_ = nullptr;
    Drop();
    ++rebuilds;
    key_ = key;
    // Set before the texture exists, so a null result is remembered too, until the key or
    // generation changes.
    valid_ = true;
    generation_ = device.generation();
    TextSettings s = key.settings;
    // Base alpha is applied when drawing; colours from tags keep their own.
    s.color.a = 1;
    TextLayout layout = LayoutText(key.text, s, key.pxPerUnit, key.wrapWidth);
    int row = static_cast<int>(key.anchor) / 3, col = static_cast<int>(key.anchor) % 3;
    float blockWidth, bx, by;
    if (key.inBox) {
        blockWidth = key.boxWidth;
        bx = 0;
        by = row == 0 ? 0.f : row == 1 ? (key.boxHeight - layout.height) / 2 : key.boxHeight - layout.height;
    } else {
        blockWidth = layout.width;
        bx = -col * layout.width / 2;
        by = -row * layout.height / 2;
    }
    // Whole-pixel origin: a 21-pixel block centred in a 50-pixel box starts at 14.5, rounded to
    // 15.
    raster_ = RasteriseText(layout, key.alignment, blockWidth, std::round(bx), std::round(by));
    *raster = &raster_;
    if (raster_.width <= 0 || raster_.height <= 0 || !device.renderer()) return nullptr;
    texture_ = SDL_CreateTexture(device.renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, raster_.width,
                                 raster_.height);
    if (!texture_) return nullptr;
    SDL_UpdateTexture(texture_, nullptr, raster_.rgba.data(), raster_.width * 4);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    raster_.rgba.clear();
    raster_.rgba.shrink_to_fit();
    return texture_;
}
