// The render device's drawing of pictures from content/art.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/ArtCache.hpp"
#include "platform/render/RenderDevice.hpp"

namespace {
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(std::isfinite(v) ? v : 0.f, 0.f, 1.f) * 255.f)); }
bool Same(float a, float b) { return std::fabs(a - b) < 0.01f; }
}  // namespace

void RenderDevice::SetClip(const Rect* r) {
    if (!renderer_) return;
    clipped_ = r != nullptr;
    if (!r) {
        SetPixelClip(nullptr);
        return;
    }
    clip_ = *r;
    SDL_Rect c{static_cast<int>(std::floor(r->x)), static_cast<int>(std::floor(r->y)),
               static_cast<int>(std::ceil(r->x + r->width)) - static_cast<int>(std::floor(r->x)),
               static_cast<int>(std::ceil(r->y + r->height)) - static_cast<int>(std::floor(r->y))};
    SetPixelClip(&c);
}

void RenderDevice::SetPixelClip(const SDL_Rect* r) {
    if (!renderer_) return;
    if (r) clipNow_[0] = r->x, clipNow_[1] = r->y, clipNow_[2] = r->x + r->w, clipNow_[3] = r->y + r->h;
    else clipNow_[0] = clipNow_[1] = 0, clipNow_[2] = width_, clipNow_[3] = height_;
    if (!r) Do([rd = renderer_] { SDL_RenderSetClipRect(rd, nullptr); }, Kind::Clip);
    else Do([rd = renderer_, c = *r] { SDL_RenderSetClipRect(rd, &c); }, Kind::Clip);
}

void RenderDevice::DrawImage(const ArtImage& image, const Vector2 c[4], Color tint) {
    if (!renderer_ || !image.pixels) return;
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(c[i].x) || !std::isfinite(c[i].y)) return;
    if (stencilTest_) {
        ImageTexels(image.pixels, c, tint, true, 0);
        return;
    }
    if (image.flat) {
        const uint32_t p = image.flatColor;
        const Color fill{((p >> 16) & 255) / 255.f * tint.r, ((p >> 8) & 255) / 255.f * tint.g, (p & 255) / 255.f * tint.b,
                         std::clamp(tint.a, 0.f, 1.f)};
        const int mark = stencilWrite_;
        stencilWrite_ = 0;
        if (Same(c[0].y, c[1].y) && Same(c[1].x, c[2].x) && Same(c[2].y, c[3].y) && Same(c[3].x, c[0].x)) {
            const float x0 = std::min(c[0].x, c[1].x), y0 = std::min(c[0].y, c[3].y);
            FillRect({x0, y0, std::fabs(c[1].x - c[0].x), std::fabs(c[3].y - c[0].y)}, fill);
        } else {
            FillQuad(c, fill);
        }
        stencilWrite_ = mark;
        if (stencilWrite_) ImageTexels(image.pixels, c, tint, false, stencilWrite_);
        return;
    }
    const bool upright = Same(c[0].y, c[1].y) && Same(c[1].x, c[2].x) && Same(c[2].y, c[3].y) && Same(c[3].x, c[0].x);
    if (upright) {
        ImageBands(image, c, tint);
    } else {
        auto& whole = const_cast<ArtImage&>(image).whole;  // made once, freed by the cache
        if (!whole) {
            whole = SDL_CreateTextureFromSurface(renderer_, image.pixels);
            if (whole) SDL_SetTextureBlendMode(whole, SDL_BLENDMODE_BLEND), SDL_SetTextureScaleMode(whole, SDL_ScaleModeLinear);
        }
        DrawTexture(whole, c, tint);
    }
    if (stencilWrite_) ImageTexels(image.pixels, c, tint, false, stencilWrite_);
}

// Crops a scaled copy of `src` onto `d` to the whole source pixels that reach the target (and
// the clip), `d` shrinking with them at the same scale; false when nothing shows.
bool RenderDevice::Visible(SDL_FRect& d, SDL_Rect& src, bool flipX, bool flipY) const {
    float vx0 = 0, vy0 = 0, vx1 = static_cast<float>(width_), vy1 = static_cast<float>(height_);
    if (clipped_) {
        vx0 = std::max(vx0, clip_.x), vy0 = std::max(vy0, clip_.y);
        vx1 = std::min(vx1, clip_.x + clip_.width), vy1 = std::min(vy1, clip_.y + clip_.height);
    }
    if (d.x >= vx0 && d.y >= vy0 && d.x + d.w <= vx1 && d.y + d.h <= vy1) return true;  // all of it shows
    // One axis: the target span [a, a + len] shows image pixels [0, n), mirrored or not.
    auto crop = [](float a, float len, int n, bool mirrored, float v0, float v1, float& outA, float& outLen, int& u0,
                   int& count) {
        const float s = len / static_cast<float>(n);
        v0 = std::max(v0, a), v1 = std::min(v1, a + len);
        if (!(v1 > v0) || !(s > 0)) return false;
        float f0 = (v0 - a) / s, f1 = (v1 - a) / s;
        if (mirrored) f0 = n - f1, f1 = n - (v0 - a) / s;
        int lo = std::clamp(static_cast<int>(std::floor(f0)), 0, n), hi = std::clamp(static_cast<int>(std::ceil(f1)), 0, n);
        if (hi <= lo) return false;
        u0 = lo;
        count = hi - lo;
        outA = mirrored ? a + (n - hi) * s : a + lo * s;
        outLen = count * s;
        return true;
    };
    float ax, lx, ay, ly;
    if (!crop(d.x, d.w, src.w, flipX, vx0, vx1, ax, lx, src.x, src.w)) return false;
    if (!crop(d.y, d.h, src.h, flipY, vy0, vy1, ay, ly, src.y, src.h)) return false;
    d = {ax, ay, lx, ly};
    return true;
}

// An upright copy, mirrored when the corners say so: each band at its rows, opaque bands
// copied without blending. At the picture's own size the copy snaps to whole pixels.
void RenderDevice::ImageBands(const ArtImage& image, const Vector2 c[4], Color tint) {
    SDL_Color t{Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)};
    if (t.a == 0) return;
    const bool flipX = c[0].x > c[1].x, flipY = c[0].y > c[3].y;
    const float x0 = std::min(c[0].x, c[1].x), y0 = std::min(c[0].y, c[3].y);
    const float w = std::fabs(c[1].x - c[0].x), h = std::fabs(c[3].y - c[0].y);
    const bool native = std::fabs(w - image.width) < 0.5f && std::fabs(h - image.height) < 0.5f;
    const float sy = h / static_cast<float>(image.height);
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    for (const ArtBand& b : image.bands) {
        // A see-through tint blends even the opaque rows.
        const SDL_BlendMode blend = b.opaque && t.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        const int top = flipY ? image.height - b.y - b.height : b.y;
        if (native) {
            SDL_Rect d{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)) + top, image.width, b.height};
            if (queueing()) {
                if (b.pieces.empty()) QueueCopy(b.texture, 0, 0, d.x, d.y, d.w, d.h, flip, t, blend);
                for (const ArtPiece& p : b.pieces)
                    QueueCopy(b.texture, p.x, p.y, d.x + (flipX ? image.width - p.x - p.width : p.x),
                              d.y + (flipY ? b.height - p.y - p.height : p.y), p.width, p.height, flip, t,
                              p.opaque && t.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                continue;
            }
            SDL_SetTextureColorMod(b.texture, t.r, t.g, t.b);
            SDL_SetTextureAlphaMod(b.texture, t.a);
            SDL_SetTextureBlendMode(b.texture, blend);
            if (flip) SDL_RenderCopyEx(renderer_, b.texture, nullptr, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            else SDL_RenderCopy(renderer_, b.texture, nullptr, &d);
        } else {
            SDL_FRect d{x0, y0 + top * sy, w, b.height * sy};
            // Only the part on the target is scaled: a picture far larger than the screen (a
            // full-screen shade) would otherwise be stretched whole every frame.
            SDL_Rect src{0, 0, image.width, b.height};
            if (!Visible(d, src, flipX, flipY)) continue;
            // The software renderer cuts a copy's place and its size down to whole pixels each
            // on its own, which can end a copy a pixel short of where the next one starts (a
            // see-through seam between tiles or bands): its far edges are cut the same way.
            if (surface_) {
                const float r = std::trunc(d.x + d.w), btm = std::trunc(d.y + d.h);
                d.x = std::trunc(d.x), d.y = std::trunc(d.y);
                d.w = r - d.x, d.h = btm - d.y;
                if (!(d.w > 0) || !(d.h > 0)) continue;
            }
            Do([this, tex = b.texture, t, blend, d, src, flip] {
                SDL_SetTextureColorMod(tex, t.r, t.g, t.b);
                SDL_SetTextureAlphaMod(tex, t.a);
                SDL_SetTextureBlendMode(tex, blend);
                Filter(tex, false);
                SDL_RenderCopyExF(renderer_, tex, &src, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            });
        }
    }
}

// Walks the target pixels inside the quad, sampling the picture: blends them (honouring the
// stencil test) or marks them with a stencil reference where the picture is not transparent.
void RenderDevice::ImageTexels(SDL_Surface* pic, const Vector2 c[4], Color tint, bool blend, int mark) {
    if (blend && !stencilUsed_) return;  // nothing marked: a masked drawing shows nowhere
    Vector2 o = c[0], eu = c[1] - c[0], ev = c[3] - c[0];
    float det = eu.x * ev.y - eu.y * ev.x;
    if (std::fabs(det) < 1e-6f) return;
    float x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
    for (int i = 1; i < 4; ++i)
        x0 = std::min(x0, c[i].x), x1 = std::max(x1, c[i].x), y0 = std::min(y0, c[i].y), y1 = std::max(y1, c[i].y);
    if (clipped_) {
        x0 = std::max(x0, clip_.x), y0 = std::max(y0, clip_.y);
        x1 = std::min(x1, clip_.x + clip_.width), y1 = std::min(y1, clip_.y + clip_.height);
    }
    int ix0 = std::max(0, static_cast<int>(std::floor(x0))), ix1 = std::min(width_ - 1, static_cast<int>(std::ceil(x1)));
    int iy0 = std::max(0, static_cast<int>(std::floor(y0))), iy1 = std::min(height_ - 1, static_cast<int>(std::ceil(y1)));
    if (ix0 > ix1 || iy0 > iy1) return;
    if (blend) Flush();
    if (mark) stencilUsed_ = true;
    const int pw = pic->w, ph = pic->h;
    const auto* src = static_cast<const Uint8*>(pic->pixels);
    // Without a surface (an accelerated target) the blended texels gather in a box drawn at the end.
    const int bw = ix1 - ix0 + 1;
    std::vector<uint32_t> box;
    if (blend && !surface_) box.assign(static_cast<size_t>(bw) * (iy1 - iy0 + 1), 0);
    const float tr = std::clamp(tint.r, 0.f, 1.f), tg = std::clamp(tint.g, 0.f, 1.f), tb = std::clamp(tint.b, 0.f, 1.f),
                ta = std::clamp(tint.a, 0.f, 1.f);
    const auto ref = static_cast<uint16_t>(blend ? stencilTest_ : mark);
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            float px = x + 0.5f - o.x, py = y + 0.5f - o.y;
            float u = (px * ev.y - py * ev.x) / det, v = (eu.x * py - eu.y * px) / det;
            if (u < 0 || v < 0 || u >= 1 || v >= 1) continue;
            int sx = std::min(pw - 1, static_cast<int>(u * pw)), sy = std::min(ph - 1, static_cast<int>(v * ph));
            Uint32 s = reinterpret_cast<const Uint32*>(src + static_cast<size_t>(sy) * pic->pitch)[sx];
            float a = ((s >> 24) & 255) / 255.f * ta;
            size_t at = static_cast<size_t>(y) * width_ + x;
            if (!blend) {
                if (a >= 0.4f) stencil_[at] = ref;
                continue;
            }
            if (a <= 0 || stencil_[at] != ref) continue;
            if (!surface_) {
                box[static_cast<size_t>(y - iy0) * bw + (x - ix0)] =
                    (static_cast<Uint32>(a * 255.f) << 24) | (static_cast<Uint32>(((s >> 16) & 255) * tr) << 16) |
                    (static_cast<Uint32>(((s >> 8) & 255) * tg) << 8) | static_cast<Uint32>((s & 255) * tb);
                continue;
            }
            auto* dst = static_cast<Uint8*>(surface_->pixels);
            auto* d = reinterpret_cast<Uint32*>(dst + static_cast<size_t>(y) * surface_->pitch) + x;
            float ia = 1 - a;
            float r = ((s >> 16) & 255) * tr * a + ((*d >> 16) & 255) * ia;
            float g = ((s >> 8) & 255) * tg * a + ((*d >> 8) & 255) * ia;
            float b = (s & 255) * tb * a + (*d & 255) * ia;
            *d = 0xFF000000u | (static_cast<Uint32>(r) << 16) | (static_cast<Uint32>(g) << 8) | static_cast<Uint32>(b);
        }
    }
    if (!box.empty()) BlendPixels(ix0, iy0, bw, iy1 - iy0 + 1, box);
}
