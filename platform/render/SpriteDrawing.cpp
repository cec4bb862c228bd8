/*
 * Puts a sprite's art on the render device, stretched onto a quad or repeated over a rectangle,
 * with pictures taken from ArtCache at the pixel size they will cover. The draw calls return false
 * when they get no picture, and the caller then draws its own shape and reports it through
 * NoteFallback. Prepare asks the cache for the same files ahead of time, so its size arithmetic
 * has to stay in step with theirs. The fallback count and the set of names already logged last
 * until ResetFallbackDraws.
 */
#include "platform/render/SpriteDrawing.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/ArtCache.hpp"
#include "platform/render/RenderDevice.hpp"
#include "platform/render/Sprite.hpp"

namespace {
int64_t fallbacks = 0;
// Allocated once and never deleted, so the set is still usable while other statics are destroyed
// at exit.
std::set<std::string>& Told() {
    static std::set<std::string>& s = *new std::set<std::string>;
    return s;
}

// A pixel size for the cache: at least 1, and sane for a broken transform.
int Px(float v) {
    // NaN and infinity have no usable integer value, so they become 1. Otherwise the sign is
    // dropped and the size rounded: -40.6 gives 41, 0.2 gives 1.
    if (!std::isfinite(v)) return 1;
    return static_cast<int>(std::lround(std::clamp(std::fabs(v), 1.f, 16384.f)));
}

void Tell(const SpriteArt& art, const std::string& why) {
    if (Told().insert(art.name).second) Debug::LogWarning("sprite '" + art.name + "' is drawn as a stand-in: " + why);
}
}  // namespace

namespace SpriteDrawing {
const std::string& FrameFile(const SpriteArt& art, float phase) {
    static const std::string none;
    if (art.frames.empty()) return none;
    const size_t n = art.frames.size();
    size_t i = 0;
    if (n > 1) {
        // With 4 frames, phase 0.6 gives frame 2, and phase 1 would give 4, so it is held at 3. A
        // negative or non-finite phase goes by the clock: at 8 fps, 1.25 seconds is step 10, frame
        // 2.
        if (phase >= 0 && std::isfinite(phase))
            i = std::min(n - 1, static_cast<size_t>(phase * static_cast<float>(n)));
        else
            i = static_cast<size_t>(std::max(0.f, Time::time() * art.fps)) % n;
    }
    return art.frames[i];
}

bool DrawQuad(RenderDevice& device, const SpriteArt& art, const Vector2 c[4], Color tint, float phase) {
    if (!art.hasArt()) return false;
    std::string why;
    const ArtImage* img =
        ArtCache::Get(FrameFile(art, phase), Px((c[1] - c[0]).magnitude()), Px((c[3] - c[0]).magnitude()), &why, art.detail);
    if (!img) {
        if (device.isOpen()) Tell(art, why);
        return false;
    }
    device.DrawImage(*img, c, tint);
    return true;
}

bool DrawTiled(RenderDevice& device, const SpriteArt& art, Rect r, float ppu, Color tint, float phase) {
    if (!art.hasArt()) return false;
    const int tw = Px(art.tileSize.x * ppu), th = Px(art.tileSize.y * ppu);
    std::string why;
    const ArtImage* img = ArtCache::Get(FrameFile(art, phase), tw, th, &why, art.detail);
    if (!img) {
        if (device.isOpen()) Tell(art, why);
        return false;
    }
    // Tiles step by the picture's own size from a whole pixel, so that each lands on whole
    // pixels at its own size and meets the next one without a gap (the cache may hand back
    // a picture a pixel off the size asked for).
    auto near = [](int got, int want) { return std::abs(got - want) <= 2 ? std::max(1, got) : want; };
    // Asked for 64 and handed 63, tiles step by 63; handed 32, they step by 64 and the picture is
    // stretched.
    const int iw = near(img->width, tw), ih = near(img->height, th);
    const float ox = std::floor(r.x), oy = std::floor(r.y);
    const float x1 = r.x + r.width, y1 = r.y + r.height;
    // Only the tiles on the target: skip whole rows and columns outside it.
    const float sx = std::max(0.f, std::floor(-ox / iw)) * iw, sy = std::max(0.f, std::floor(-oy / ih)) * ih;
    // For a left edge at -150 and 64-pixel tiles, two columns are skipped and the first is drawn
    // at -22.
    const float ex = std::min(x1, static_cast<float>(device.width())), ey = std::min(y1, static_cast<float>(device.height()));
    device.SetClip(&r);
    for (float y = oy + sy; y < ey; y += ih)
        for (float x = ox + sx; x < ex; x += iw) {
            Vector2 q[4] = {{x, y}, {x + iw, y}, {x + iw, y + ih}, {x, y + ih}};
            device.DrawImage(*img, q, tint);
        }
    if (!art.edge.empty()) {
        const int eh = Px(art.edgeHeight * ppu);
        if (const ArtImage* edge = ArtCache::Get(art.edge, tw, eh, &why)) {
            const int ew = near(edge->width, tw), ehh = near(edge->height, eh);
            // A strip 20 pixels tall on a surface at y 100 starts at 95. It needs its own clip, as
            // the tiles' clip would cut off the part above the surface.
            const float top = std::floor(r.y - ehh * 0.25f);
            Rect strip{r.x, top, r.width, static_cast<float>(ehh)};
            device.SetClip(&strip);
            const float ex0 = ox + std::max(0.f, std::floor(-ox / ew)) * ew;
            for (float x = ex0; x < ex; x += ew) {
                Vector2 q[4] = {{x, top}, {x + ew, top}, {x + ew, top + ehh}, {x, top + ehh}};
                device.DrawImage(*edge, q, tint);
            }
        } else {
            Tell(art, why);
        }
    }
    device.SetClip(nullptr);
    return true;
}

void Prepare(const SpriteArt& art, Vector2 quad, float ppu) {
    if (!art.hasArt()) return;
    const int w = art.tile ? Px(art.tileSize.x * ppu) : Px(quad.x), h = art.tile ? Px(art.tileSize.y * ppu) : Px(quad.y);
    for (const std::string& f : art.frames) ArtCache::Get(f, w, h, nullptr, art.detail, true);
    if (art.tile && !art.edge.empty()) ArtCache::Get(art.edge, w, Px(art.edgeHeight * ppu), nullptr, 1, true);
}

// A sprite whose files exist but gave no picture matches neither case below: it is only counted
// here, the reason being left to the draw call.
void NoteFallback(const SpriteArt& art) {
    ++fallbacks;
    if (art.frames.empty()) Tell(art, "it names no art file");
    else if (!art.missing.empty()) Tell(art, "art/" + art.missing.front() + " is missing");
}

int64_t fallbackDraws() { return fallbacks; }
void ResetFallbackDraws() {
    fallbacks = 0;
    Told().clear();
}
}  // namespace SpriteDrawing
