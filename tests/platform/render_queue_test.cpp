// A window's renderer draws from a queue that crops copies hidden under later opaque ones.
// Driven through a software renderer the device does not own (as a window's), the queued frame
// must match the same draws made at once on the device's own surface, pixel for pixel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/render/ArtCache.hpp"
#include "platform/render/RenderDevice.hpp"

namespace {
constexpr int kW = 61, kH = 45;  // not whole cells of the cover

// A picture of w x h whose every pixel differs, with rows [clearFrom, h) a band as the art cache
// keeps it for a window: its left half opaque, then see-through, its last three columns clear,
// in pieces of those kinds (the clear one left out). Above it, an opaque band.
struct Picture {
    ArtImage image;
    Picture(SDL_Renderer* r, int w, int h, int clearFrom, uint32_t seed) {
        image.pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        image.width = w;
        image.height = h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t a = y < clearFrom || x < w / 2 ? 255u : x >= w - 3 ? 0u : 90u + 7u * ((x + y) % 20);
                uint32_t rgb = ((x * 37u + seed) & 255) << 16 | ((y * 53u + seed * 3) & 255) << 8 | ((x * y + seed) & 255);
                static_cast<uint32_t*>(image.pixels->pixels)[y * image.pixels->pitch / 4 + x] = a << 24 | rgb;
            }
        auto band = [&](int from, int to, bool opaque) {
            if (from >= to) return;
            SDL_Surface* part = SDL_CreateRGBSurfaceWithFormatFrom(
                static_cast<uint8_t*>(image.pixels->pixels) + from * image.pixels->pitch, w, to - from, 32,
                image.pixels->pitch, SDL_PIXELFORMAT_ARGB8888);
            SDL_Texture* t = SDL_CreateTextureFromSurface(r, part);
            SDL_FreeSurface(part);
            image.bands.push_back({t, from, to - from, opaque});
        };
        band(0, std::min(clearFrom, h), true);
        band(clearFrom, h, false);
        if (clearFrom < h)
            image.bands.back().pieces = {{0, 0, w / 2, h - clearFrom, true}, {w / 2, 0, w - 3 - w / 2, h - clearFrom, false}};
    }
    ~Picture() {
        for (auto& b : image.bands) SDL_DestroyTexture(b.texture);
        SDL_FreeSurface(image.pixels);
    }
};

// Upright corners of a copy at (x, y), mirrored as asked.
void Quad(Vector2 q[4], float x, float y, float w, float h, bool flipX, bool flipY) {
    float l = flipX ? x + w : x, r = flipX ? x : x + w, t = flipY ? y + h : y, b = flipY ? y : y + h;
    q[0] = {l, t}, q[1] = {r, t}, q[2] = {r, b}, q[3] = {l, b};
}

// Overlapping opaque and see-through copies, mirrored, under a clip, with fills between, some
// reaching off the target: every way a copy gets cropped or dropped.
void DrawFrame(SDL_Renderer* r) {
    RenderDevice& d = RenderDevice::Get();
    Picture back(r, 70, 50, 50, 1), left(r, 23, 30, 13, 2), middle(r, 30, 19, 19, 3), top(r, 17, 26, 9, 4);
    Vector2 q[4];
    SDL_SetRenderDrawColor(r, 10, 20, 30, 255);
    SDL_RenderClear(r);
    Quad(q, -5, -3, 70, 50, false, false);
    d.DrawImage(back.image, q, Color::white());                   // opaque, mostly hidden later
    Quad(q, 3, 5, 23, 30, true, false);
    d.DrawImage(left.image, q, Color::white());                   // see-through below, mirrored
    d.FillRect({20, 2, 9, 40}, {0.2f, 0.9f, 0.4f, 0.5f});         // a call between the copies
    Quad(q, 11, 9, 30, 19, false, true);
    d.DrawImage(middle.image, q, Color::white());                 // opaque, upside down
    Rect clip{14, 6, 33, 27};
    d.SetClip(&clip);
    Quad(q, 7, 1, 30, 19, true, true);
    d.DrawImage(middle.image, q, Color::white());                 // hides only inside the clip
    d.SetClip(nullptr);
    Quad(q, 40, 20, 17, 26, false, false);
    d.DrawImage(top.image, q, {1, 0.5f, 0.5f, 1});                // tinted, off the bottom edge
    Quad(q, 50, 30, 17, 26, true, false);
    d.DrawImage(top.image, q, {1, 1, 1, 0.6f});                   // see-through tint: hides nothing
    d.Flush();
}

std::vector<uint32_t> Pixels(SDL_Renderer* r) {
    std::vector<uint32_t> px(kW * kH);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kW * 4);
    return px;
}

// A frame drawn at once by the software device, then queued through a window's renderer (a
// software one standing in): the pixels of each.
struct TwoWays {
    std::vector<uint32_t> direct, queued;
    bool directAccelerated = true, queuedAccelerated = false;
};
TwoWays DrawBothWays(const std::function<void(SDL_Renderer*)>& frame) {
    RenderDevice& d = RenderDevice::Get();
    TwoWays out;
    if (!d.Open(kW, kH)) return out;
    out.directAccelerated = d.accelerated();
    frame(d.renderer());
    out.direct = Pixels(d.renderer());
    d.Close();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* window = SDL_CreateSoftwareRenderer(target);
    if (d.OpenOn(window, kW, kH)) {
        out.queuedAccelerated = d.accelerated();
        frame(window);
        out.queued = Pixels(window);
        d.Close();
    }
    SDL_DestroyRenderer(window);
    SDL_FreeSurface(target);
    return out;
}
}  // namespace

TEST(RenderQueue, CopiesCroppedUnderLaterOpaqueOnesDrawTheSameFrameAsDrawnAtOnce) {
    const TwoWays drawn = DrawBothWays(DrawFrame);
    ASSERT_FALSE(drawn.directAccelerated);
    ASSERT_TRUE(drawn.queuedAccelerated);
    const std::vector<uint32_t>& direct = drawn.direct;
    const std::vector<uint32_t>& queued = drawn.queued;
    ASSERT_FALSE(direct.empty());
    ASSERT_EQ(queued.size(), direct.size());

    int differ = 0;
    for (size_t i = 0; i < direct.size(); ++i)
        if (direct[i] != queued[i] && differ++ < 5)
            ADD_FAILURE() << "pixel " << i % kW << "," << i / kW << ": " << std::hex << direct[i] << " drawn at once, "
                          << queued[i] << " queued";
    EXPECT_EQ(differ, 0);
}

// A dark shade over the whole target (a dimmed backdrop) is folded into the tints of the
// copies before it: the frame stays within rounding of the one drawn at once. A fill before it
// or a lighter shade keeps it a pass of its own, and the frame exact.
TEST(RenderQueue, ADarkShadeOverEverythingFoldsIntoTheCopiesBeforeItWithinRounding) {
    RenderDevice& d = RenderDevice::Get();
    // The frame's draws, handed to the device as a frame's items are.
    static std::function<void(RenderDevice&)> draws;
    static const bool collecting = (d.AddCollector([](RenderDevice& dev) {
        if (draws) dev.Submit(SortKey{}, draws);
    }), true);
    (void)collecting;
    const struct {
        const char* what;
        Color shade;
        bool fillFirst;
        int tolerance;
    } cases[] = {
        {"a dark shade folded", {0.004f, 0.004f, 0.008f, 0.45f}, false, 2},
        {"after a fill: drawn", {0.004f, 0.004f, 0.008f, 0.45f}, true, 0},
        {"a lighter shade: drawn", {0.5f, 0.4f, 0.3f, 0.45f}, false, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto frame = [&](SDL_Renderer* r) {
            Picture back(r, 70, 50, 30, 5), front(r, 23, 30, 13, 6);
            draws = [&](RenderDevice& dev) {
                Vector2 q[4];
                if (k.fillFirst) dev.FillRect({2, 2, 20, 20}, {0.9f, 0.2f, 0.1f, 1});
                Quad(q, -5, -3, 70, 50, false, false);
                dev.DrawImage(back.image, q, Color::white());
                Quad(q, 30, 8, 23, 30, true, false);
                dev.DrawImage(front.image, q, {1, 0.8f, 0.6f, 1});
                dev.FillRect({0, 0, static_cast<float>(kW), static_cast<float>(kH)}, k.shade);
                Quad(q, 5, 10, 23, 30, false, false);
                dev.DrawImage(front.image, q, Color::white());  // on top of the shade
            };
            d.RenderFrame();
            draws = nullptr;
        };
        const TwoWays drawn = DrawBothWays(frame);
        const std::vector<uint32_t>& direct = drawn.direct;
        const std::vector<uint32_t>& queued = drawn.queued;
        ASSERT_FALSE(direct.empty());
        ASSERT_EQ(queued.size(), direct.size());
        int worst = 0;
        for (size_t i = 0; i < direct.size(); ++i)
            for (int shift : {0, 8, 16})
                worst = std::max(worst, std::abs(static_cast<int>((direct[i] >> shift) & 255) -
                                                 static_cast<int>((queued[i] >> shift) & 255)));
        EXPECT_LE(worst, k.tolerance);
    }
}
