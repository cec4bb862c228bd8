#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/render/RenderDevice.hpp"

namespace {

// The device's translucent fills write straight onto the surface; they must cover the pixels
// the software renderer's own blended fill covers, with its colours, to the last bit.
class FillTest : public ::testing::Test {
protected:
    static constexpr int kW = 64, kH = 40;
    void SetUp() override { ASSERT_TRUE(RenderDevice::Get().Open(kW, kH)); }
    void TearDown() override { RenderDevice::Get().Close(); }

    // Every byte value in every channel somewhere, alpha included.
    static void Pattern(SDL_Surface* s) {
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                unsigned v = static_cast<unsigned>(y * s->w + x);
                row[x] = ((v * 7u) & 255) << 24 | ((v * 3u) & 255) << 16 | ((v * 5u + 1) & 255) << 8 | (v & 255);
            }
        }
    }
};

TEST_F(FillTest, TranslucentRectsMatchTheSoftwareRenderersBlendedFill) {
    struct Case {
        Rect r;
        Color c;
        bool clip;
    };
    const Case cases[] = {
        {{3, 2, 40, 20}, {1, 0.5f, 0.25f, 0.5f}, false},
        {{0, 0, kW, kH}, {0.1f, 0.9f, 0.3f, 0.01f}, false},           // whole target, faint
        {{2.7f, 1.4f, 10.6f, 5.9f}, {0.2f, 0.3f, 1, 0.99f}, false},   // fractional edges
        {{-5, -3, 20, 12}, {0, 0, 0, 0.6f}, false},                   // off the top-left corner
        {{50, 30, 40, 40}, {1, 1, 1, 0.3f}, false},                   // off the bottom-right corner
        {{10, 10, 0.2f, 0.3f}, {1, 0, 1, 0.5f}, false},               // thinner than a pixel
        {{4, 4, 50, 30}, {0.5f, 0.5f, 0.5f, 0.7f}, true},             // inside a clip rectangle
    };
    RenderDevice& device = RenderDevice::Get();
    SDL_Surface* target = device.surface();
    SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* reference = SDL_CreateSoftwareRenderer(expected);
    ASSERT_TRUE(expected && reference);
    const SDL_Rect clip{7, 5, 30, 17};
    for (const Case& k : cases) {
        device.Flush();
        Pattern(target);
        Pattern(expected);
        if (k.clip) {
            SDL_RenderSetClipRect(device.renderer(), &clip);
            SDL_RenderSetClipRect(reference, &clip);
        }
        device.FillRect(k.r, k.c);
        device.Flush();
        auto byte = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.f)); };
        SDL_SetRenderDrawBlendMode(reference, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(reference, byte(k.c.r), byte(k.c.g), byte(k.c.b), byte(k.c.a));
        SDL_FRect f{k.r.x, k.r.y, k.r.width, k.r.height};
        SDL_RenderFillRectF(reference, &f);
        SDL_RenderFlush(reference);
        SDL_RenderSetClipRect(device.renderer(), nullptr);
        SDL_RenderSetClipRect(reference, nullptr);
        int differing = 0;
        for (int y = 0; y < kH; ++y)
            differing += std::memcmp(static_cast<Uint8*>(target->pixels) + y * target->pitch,
                                     static_cast<Uint8*>(expected->pixels) + y * expected->pitch, kW * 4) != 0;
        EXPECT_EQ(differing, 0) << "rows differ for the rect at " << k.r.x << "," << k.r.y << " " << k.r.width << "x"
                                << k.r.height;
    }
    SDL_DestroyRenderer(reference);
    SDL_FreeSurface(expected);
}

// An upright thick outline is drawn as rectangles; it covers what its triangles covered.
TEST_F(FillTest, AnUprightOutlineCoversWhatItsQuadsCover) {
    RenderDevice& device = RenderDevice::Get();
    const std::vector<Vector2> box{{10, 8}, {40, 8}, {40, 30}, {10, 30}};
    for (Color c : {Color{1, 0, 0, 1}, Color{0, 1, 0, 0.5f}}) {
        device.Flush();
        Pattern(device.surface());
        device.DrawPolyline(box, true, 2, c);
        device.Flush();
        std::vector<Uint32> outline(static_cast<Uint32*>(device.surface()->pixels),
                                    static_cast<Uint32*>(device.surface()->pixels) + kW * kH);
        Pattern(device.surface());
        // The same sides as quads, a hair off upright so they take the triangle path.
        for (size_t i = 0; i < box.size(); ++i) {
            Vector2 a = box[i], b = box[(i + 1) % box.size()];
            Vector2 d = (b - a).normalized(), n{-d.y, d.x};
            a -= d, b += d;
            Vector2 q[4] = {a + n, b + n, b - n, a - n};
            device.FillQuad(q, c);
        }
        device.Flush();
        const auto* quads = static_cast<Uint32*>(device.surface()->pixels);
        // The same pixels; the triangles' blend rounds differently, by a step a layer (corners have two).
        int worst = 0;
        for (int i = 0; i < kW * kH; ++i)
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((outline[i] >> shift) & 255) -
                                                 static_cast<int>((quads[i] >> shift) & 255)));
        EXPECT_LE(worst, c.a < 1 ? 2 : 0) << "alpha " << c.a;
    }
}

}  // namespace
