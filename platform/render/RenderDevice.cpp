/*
 * Draws frames either into a software surface of its own or through an SDL renderer handed to it.
 * RenderFrame fixes the camera view, lets the collectors submit items, sorts them and has each
 * draw itself through the Fill and Draw methods. When commands are queued, RunQueue later replays
 * them in order and leaves out the parts of copies that later opaque copies hide. Masking uses a
 * CPU array with one reference per pixel, written by Mark and tested by Shade. Code that touches
 * pixels directly calls Flush first, so that earlier drawing is already in them.
 */
#include "platform/render/RenderDevice.hpp"

#include <SDL.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cmath>
#include <cstdio>

#include "platform/core/Camera.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Template.hpp"
#include "platform/render/ArtCache.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace {
// A NaN or an infinity becomes 0, since rounding it to an integer has no defined result. 0.5 gives
// 127.5, which rounds to 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(std::isfinite(v) ? v : 0.f) * 255.f)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

bool Finite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Twice the signed area: the winding of a convex polygon.
float Winding(const std::vector<Vector2>& p) {
    // The square (0,0), (1,0), (1,1), (0,1) gives 2 and the same corners in reverse give -2;
    // ForPixels needs just the sign.
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vector2 &u = p[i], &v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a;
}

// Tests the point against each edge, with `sign` making both windings pass the same way. This
// holds for convex polygons only. A point exactly on an edge counts as inside, so two shapes
// sharing an edge that runs through pixel centres both cover those pixels.
bool Inside(const std::vector<Vector2>& p, float sign, float x, float y) {
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vector2 &u = p[i], &v = p[(i + 1) % n];
        if (((v.x - u.x) * (y - u.y) - (v.y - u.y) * (x - u.x)) * sign < 0) return false;
    }
    return true;
}

// Pixels whose centre lies in a convex polygon, clipped to the target.
template <class F>
void ForPixels(const std::vector<Vector2>& poly, int w, int h, F&& f) {
    if (poly.size() < 3) return;
    float sign = Winding(poly) < 0 ? -1.f : 1.f;
    float x0 = poly[0].x, x1 = x0, y0 = poly[0].y, y1 = y0;
    for (auto& q : poly) {
        // One bad corner drops the whole polygon, before the bounds are turned into integers.
        if (!Finite(q)) return;
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    int ix0 = std::max(0, static_cast<int>(std::floor(x0))), ix1 = std::min(w - 1, static_cast<int>(std::ceil(x1)));
    int iy0 = std::max(0, static_cast<int>(std::floor(y0))), iy1 = std::min(h - 1, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x)
            if (Inside(poly, sign, x + 0.5f, y + 0.5f)) f(x, y);
}

std::vector<Vector2> RectPoly(Rect r) {
    return {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
}
}  // namespace

RenderDevice& RenderDevice::Get() {
    static RenderDevice device;
    return device;
}

RenderDevice::~RenderDevice() { Close(); }

bool RenderDevice::Open(int width, int height, std::string* error) {
    // Checked before Close, so a bad size leaves the present device open. A failure further down
    // leaves it closed.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        if (error) *error = "screen size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
        return false;
    }
    Close();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // Catches both failures: without a surface renderer_ is still null from Close, and a surface
    // whose renderer could not be made is freed by the Close below.
    if (!renderer_) {
        if (error) *error = std::string("cannot create the drawing surface: ") + SDL_GetError();
        Close();
        return false;
    }
    owned_ = true;
    return Start(width, height);
}

bool RenderDevice::OpenOn(SDL_Renderer* target, int width, int height, std::string* error) {
    if (!target || width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        if (error) *error = "no renderer to draw through at " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    // The target stays the caller's: with owned_ false, Close forgets it without destroying it.
    // Close also leaves surface_ null, which is how the drawing methods tell this mode from the
    // software one.
    Close();
    renderer_ = target;
    owned_ = false;
    return Start(width, height);
}

bool RenderDevice::Start(int width, int height) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    width_ = width;
    height_ = height;
    clipNow_[0] = clipNow_[1] = 0, clipNow_[2] = width, clipNow_[3] = height;
    // Texture caches compare this number, as Labels does, to learn that what they hold was made
    // for an earlier renderer.
    ++generation_;
    stencil_.assign(static_cast<size_t>(width) * height, 0);
    stencilUsed_ = false;
    Camera::SetPixelSize(width, height);
    // The hooks are global and reach the device through Get(), so they are added once per process
    // and go on working when the device is closed and opened again.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Engine::Get().AddHook(EnginePhase::Render, [] { RenderDevice::Get().RenderFrame(); });
        // A scene's art is made while it loads, not in its first drawn frame.
        SceneManager::SetPreparedHook([](const std::vector<GameObject*>& roots, const std::vector<Template>& named) {
            RenderDevice& d = RenderDevice::Get();
            if (!d.drawing()) return;
            float halfHeight = 5.f;
            GameObject* camera = nullptr;
            // Looks at the roots alone, not their children. If several carry the tag and a Camera,
            // the last one wins; with none, the half height stays at 5.
            for (GameObject* g : roots)
                if (g && g->CompareTag("MainCamera"))
                    if (const Camera* c = g->GetComponent<Camera>()) halfHeight = c->orthographicSize, camera = g;
            // Made as the first frame will show it: the camera's components may zoom it or
            // scale what rides on it before that frame is drawn.
            Camera::FirstView view;
            const bool guessed = camera && Camera::GuessFirstView(*camera, view);
            const Vector3 built = camera ? camera->transform().localScale.value() : Vector3{1, 1, 1};
            if (guessed) halfHeight = view.orthographicSize, camera->transform().localScale = view.scale;
            // The guessed scale is on the camera only while art is measured. The destructor puts
            // the built one back on each way out, the early return below included.
            struct PutBack {
                GameObject* camera;
                Vector3 scale;
                ~PutBack() {
                    if (camera) camera->transform().localScale = scale;
                }
            } putBack{guessed ? camera : nullptr, built};
            if (!(halfHeight > 1e-4f) || !std::isfinite(halfHeight)) return;
            // Pixels per world unit: 720 rows over 2 * 5 units give 72.
            const float ppu = static_cast<float>(d.height()) / (2.f * halfHeight);
            d.PrepareArt(roots, ppu);
            // What the scene's templates make once it runs, built off-stage here, and the
            // templates those name in turn.
            constexpr size_t kMaxTemplates = 256;
            // A work list that grows while it is walked, hence the index: an insert may move the
            // elements. Templates count as the same when their data address is the same, so
            // templates that name each other do not loop, and no more than 256 distinct ones are
            // handled.
            std::vector<Template> todo = named;
            std::vector<const void*> seen;
            for (size_t i = 0; i < todo.size() && seen.size() < kMaxTemplates; ++i) {
                const void* data = todo[i].data();
                if (!data || std::find(seen.begin(), seen.end(), data) != seen.end()) continue;
                seen.push_back(data);
                // Has to exist before the tree is built, since the templates it holds after the
                // build are the ones added to the list.
                TemplateRecorder more;
                if (std::unique_ptr<GameObject> tree = BuildOffStage(todo[i])) {
                    d.PrepareArt({tree.get()}, ppu);
                    // What they make may ride on the camera (an interface), scaled with it.
                    if (guessed && std::fabs(view.scale.y - 1.f) > 1e-3f) d.PrepareArt({tree.get()}, ppu * view.scale.y);
                }
                todo.insert(todo.end(), more.loaded.begin(), more.loaded.end());
            }
        });
    }
    return true;
}

// Can be called repeatedly, as the pointers are nulled. The renderer goes before the surface it
// draws into. The queue is emptied because its commands hold the old renderer and its textures.
// Collectors and art preparers are kept for the next Open.
void RenderDevice::Close() {
    if (renderer_ && owned_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
    deferArt_ = false;
    width_ = height_ = 0;
    stencil_.clear();
    queue_.clear();
    items_.clear();
    fns_.clear();
    camera_ = nullptr;
}

void RenderDevice::UpdateCamera() {
    camera_ = Camera::main();
    float halfHeight = camera_ ? camera_->orthographicSize : 5.f;
    // Written as a negated comparison so that NaN is caught along with zero and negative sizes.
    // The floor keeps the division below finite.
    if (!(halfHeight > 1e-4f) || !std::isfinite(halfHeight)) halfHeight = 1e-4f;
    ppu_ = static_cast<float>(height_) / (2.f * halfHeight);
    Vector2 centre = camera_ ? Vector2(camera_->transform().position()) : Vector2{};
    // The lower left corner of the view in world units. At 1280x720 with a half height of 5, ppu_
    // is 72, and a camera at the origin gives about (-8.89, -5).
    viewMin_ = {centre.x - width_ / (2.f * ppu_), centre.y - halfHeight};
}

// World y grows upwards and target rows grow downwards, so y is flipped: at 720 rows, 72 pixels a
// unit and a view bottom of -5, world y 5 lands on row 0 and -5 on row 720. PixelToWorld is the
// inverse. Both answer for the view set by the last UpdateCamera.
Vector2 RenderDevice::WorldToPixel(Vector3 w) const {
    return {(w.x - viewMin_.x) * ppu_, height_ - (w.y - viewMin_.y) * ppu_};
}

Vector3 RenderDevice::PixelToWorld(Vector2 p) const {
    return {viewMin_.x + p.x / ppu_, viewMin_.y + (height_ - p.y) / ppu_, 0};
}

void RenderDevice::AddCollector(Collector collector) { collectors_.push_back(std::move(collector)); }

void RenderDevice::AddArtPreparer(ArtPreparer preparer) { preparers_.push_back(std::move(preparer)); }

void RenderDevice::PrepareArt(const std::vector<GameObject*>& roots, float pixelsPerUnit) {
    SpriteRenderer::PrepareArt(roots, pixelsPerUnit);
    for (auto& p : preparers_) p(roots, pixelsPerUnit);
}

// The item is not owned: it has to live until RenderFrame has drawn it. A null item is ignored.
void RenderDevice::Submit(const SortKey& key, Drawable* item) {
    if (item) items_.push_back({key, ++seq_, item, -1});
}

void RenderDevice::Submit(const SortKey& key, std::function<void(RenderDevice&)> draw) {
    fns_.push_back(std::move(draw));
    // Refers to the function by index, because fns_ may move its elements as it grows.
    items_.push_back({key, ++seq_, nullptr, static_cast<int>(fns_.size()) - 1});
}

void RenderDevice::RenderFrame() {
    if (!drawing()) return;
    const auto started = std::chrono::steady_clock::now();
    UpdateCamera();
    // Whatever was submitted before this point is dropped; items count when a collector submits
    // them during the frame.
    items_.clear();
    fns_.clear();
    for (auto& c : collectors_) c(*this);
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.key.DrawsBefore(b.key)) return true;
        // Equal keys fall back to the order of submission. std::sort is not stable, so without seq
        // such items could swap places from frame to frame.
        return b.key.DrawsBefore(a.key) ? false : a.seq < b.seq;
    });
    collectSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    Color bg = camera_ ? camera_->backgroundColor : Color{0, 0, 0, 1};
    SDL_Color c = ToSdl(bg);
    clipNow_[0] = clipNow_[1] = 0, clipNow_[2] = width_, clipNow_[3] = height_;
    if (queueing()) {
        // Queued like the rest so that it keeps its place before the frame's drawing. FoldShades
        // works only on a queue that begins with this command, and darkens its colour along with
        // the copies.
        Command clear{Kind::Clear, {}, nullptr};
        clear.c.r = c.r, clear.c.g = c.g, clear.c.b = c.b;
        queue_.push_back(std::move(clear));
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        SDL_RenderClear(renderer_);
    }
    // Wiped only if something was marked since the last wipe, which spares a frame without masks a
    // pass over the whole array.
    if (stencilUsed_) std::fill(stencil_.begin(), stencil_.end(), 0);
    stencilUsed_ = false;

    for (auto& it : items_) {
        // Each item starts without a stencil role, so a reference set by one draw cannot leak into
        // the next.
        stencilWrite_ = stencilTest_ = 0;
        if (it.drawable)
            it.drawable->Draw(*this);
        else if (it.fn >= 0)
            fns_[it.fn](*this);
    }
    stencilWrite_ = stencilTest_ = 0;
    items_.clear();
    fns_.clear();
    Flush();
    // Comes after the flush, so the sizes made here serve later frames and not the one just drawn.
    if (deferArt()) ArtCache::MakeLater();
    ++framesDrawn_;
}

void RenderDevice::Flush() const {
    if (!renderer_) return;
    // Two levels have to be emptied in this order: the device's own queue into SDL, then SDL's
    // batch into the target.
    RunQueue();
    SDL_RenderFlush(renderer_);
}

// Writes the reference to each pixel whose centre is in the polygon. A later mark replaces an
// earlier one, so where masks overlap the pixel belongs to the last drawn.
void RenderDevice::Mark(const std::vector<Vector2>& poly, int reference) {
    stencilUsed_ = true;
    auto ref = static_cast<uint16_t>(reference);
    ForPixels(poly, width_, height_, [&](int x, int y) { stencil_[static_cast<size_t>(y) * width_ + x] = ref; });
}

// Fills the part of the polygon whose pixels carry exactly the reference under test. FillPolygon
// comes here only with a reference other than 0, since 0 is what unmarked pixels hold.
void RenderDevice::Shade(const std::vector<Vector2>& poly, Color color) {
    if (!stencilUsed_) return;  // nothing marked: a masked shape shows nowhere
    Flush();
    auto ref = static_cast<uint16_t>(stencilTest_);
    SDL_Color sc = ToSdl(color);
    if (sc.a == 0) return;
    if (!surface_) {
        // There are no pixels to write to here, so the shape is built as a picture. The first pass
        // finds the smallest box around the matching pixels; the second fills those in, leaving
        // the others at 0, fully transparent; the box is then blended as a texture. An empty box
        // ends it.
        int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
        ForPixels(poly, width_, height_, [&](int x, int y) {
            if (stencil_[static_cast<size_t>(y) * width_ + x] != ref) return;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        });
        if (x1 < x0) return;
        const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
        std::vector<uint32_t> box(static_cast<size_t>(bw) * bh, 0);
        const uint32_t px = (uint32_t(sc.a) << 24) | (uint32_t(sc.r) << 16) | (uint32_t(sc.g) << 8) | sc.b;
        ForPixels(poly, width_, height_, [&](int x, int y) {
            if (x < x0 || y < y0 || x > x1 || y > y1 || stencil_[static_cast<size_t>(y) * width_ + x] != ref) return;
            box[static_cast<size_t>(y - y0) * bw + (x - x0)] = px;
        });
        BlendPixels(x0, y0, bw, bh, box);
        return;
    }
    auto* pixels = static_cast<Uint8*>(surface_->pixels);
    const int pitch = surface_->pitch;
    const unsigned a = sc.a, ia = 255 - a;
    ForPixels(poly, width_, height_, [&](int x, int y) {
        if (stencil_[static_cast<size_t>(y) * width_ + x] != ref) return;
        auto* px = reinterpret_cast<Uint32*>(pixels + static_cast<size_t>(y) * pitch) + x;
        Uint32 d = *px;
        // Sums both products before dividing: 200 at alpha 128 over 100 gives (100 * 127 + 200 *
        // 128) / 255 = 150.
        unsigned r = ((d >> 16) & 255) * ia + sc.r * a, g = ((d >> 8) & 255) * ia + sc.g * a, b = (d & 255) * ia + sc.b * a;
        *px = 0xFF000000u | ((r / 255) << 16) | ((g / 255) << 8) | (b / 255);
    });
}

void RenderDevice::FillPolygon(const std::vector<Vector2>& points, Color color) {
    if (!renderer_ || points.size() < 3) return;
    for (auto& p : points)
        if (!Finite(p)) return;
    // Testing takes precedence over writing: a masked shape returns here and leaves no mark.
    if (stencilTest_) {
        Shade(points, color);
        return;
    }
    SDL_Color c = ToSdl(color);
    if (c.a > 0) {
        std::vector<SDL_Vertex> v;
        v.reserve((points.size() - 2) * 3);
        // A fan around the first point, which is right for convex polygons only. Five points give
        // three triangles, nine vertices.
        for (size_t i = 1; i + 1 < points.size(); ++i)
            for (const Vector2* p : {&points[0], &points[i], &points[i + 1]}) v.push_back({{p->x, p->y}, c, {0, 0}});
        // The vertices are moved into the command, because it may run after this method has
        // returned.
        Do([r = renderer_, v = std::move(v), blend = c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND] {
            SDL_SetRenderDrawBlendMode(r, blend);
            SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
        });
    }
    // Reached even when alpha is 0, so an invisible shape can still serve as a mask.
    if (stencilWrite_) Mark(points, stencilWrite_);
}

void RenderDevice::FillQuad(const Vector2 corners[4], Color color) {
    FillPolygon({corners[0], corners[1], corners[2], corners[3]}, color);
}

void RenderDevice::FillRect(Rect r, Color color) {
    if (!renderer_) return;
    // The polygon path is the one that tests and marks the stencil; the faster fills below do
    // neither.
    if (stencilTest_ || stencilWrite_) {
        FillPolygon(RectPoly(r), color);
        return;
    }
    SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    if (c.a == 255) {  // opaque: a plain fill
        Do([rd = renderer_, c, f = SDL_FRect{r.x, r.y, r.width, r.height}] {
            SDL_SetRenderDrawBlendMode(rd, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(rd, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(rd, &f);
        });
        return;
    }
    BlendRect(r, c);
}

void RenderDevice::BlendRect(Rect r, SDL_Color c) {
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) return;
    if (r.width < 0 || r.height < 0) return;
    // The pixels the software renderer's own fill covers, and its blend, row by row on the surface:
    // its generic blended fill goes through a call per pixel.
    auto toInt = [](float v) { return static_cast<int>(std::clamp(v, -1e9f, 1e9f)); };
    // Position and size are each cut towards zero, with at least one pixel: x 10.7 and width 5.6
    // cover columns 10 to 14, and width 0.4 covers column 10. With both limited to 1e9 their sum
    // still fits an int.
    int x0 = toInt(r.x), y0 = toInt(r.y);
    int x1 = x0 + std::max(toInt(r.width), 1), y1 = y0 + std::max(toInt(r.height), 1);
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, width_), y1 = std::min(y1, height_);
    if (!surface_) {  // the renderer clips it when it is drawn
        if (x0 >= x1 || y0 >= y1) return;
        // Over the whole target, so dark that it adds less than a level to any pixel: a shade.
        const bool whole = x0 == 0 && y0 == 0 && x1 == width_ && y1 == height_ && clipNow_[0] <= 0 && clipNow_[1] <= 0 &&
                           clipNow_[2] >= width_ && clipNow_[3] >= height_;
        // The test bounds what the colour adds: (2, 1, 1) at alpha 120 gives 240, under one level,
        // so the fill does little but darken. It has to cover the whole target with no narrower
        // clip, since FoldShades applies it to whole commands.
        const bool shade = whole && std::max({c.r, c.g, c.b}) * c.a <= 255;
        Do([r = renderer_, c, box = SDL_Rect{x0, y0, x1 - x0, y1 - y0}] {
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(r, &box);
        }, shade ? Kind::Shade : Kind::Call);
        // The share of the pixels below that remains, out of 255: alpha 120 keeps 135.
        if (shade) queue_.back().keep = static_cast<uint8_t>(255 - c.a);
        return;
    }
    // The surface is written directly below, past SDL, so the clip has to be applied by hand.
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer_, &clip);
        x0 = std::max(x0, clip.x), y0 = std::max(y0, clip.y);
        x1 = std::min(x1, clip.x + clip.w), y1 = std::min(y1, clip.y + clip.h);
    }
    if (x0 >= x1 || y0 >= y1) return;
    Flush();
    // dst = dst * (255 - a) / 255 + src * a / 255 per channel, each quotient floored as the
    // software renderer does; two channels at a time, 16 bits each, exact for every byte.
    const uint32_t a = c.a, ia = 255 - a;
    // The source's share is the same for each pixel and is worked out once. Adding it cannot carry
    // into the next channel, as the two quotients sum to at most 255. Flooring both can end a
    // level below Shade: 200 at alpha 128 over 100 gives 100 + 49 = 149.
    const uint32_t src = (a << 24) | ((c.r * a / 255) << 16) | ((c.g * a / 255) << 8) | (c.b * a / 255);
    // Divides two 16-bit lanes by 255 without a division: 254 gives 255 >> 8 = 0 and 255 gives 256
    // >> 8 = 1. The largest product, 65025, sums to 65280, so no lane overflows into its
    // neighbour.
    auto div255 = [](uint32_t x) { return ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu; };
    auto* pixels = static_cast<Uint8*>(surface_->pixels);
    for (int y = y0; y < y1; ++y) {
        auto* px = reinterpret_cast<Uint32*>(pixels + static_cast<size_t>(y) * surface_->pitch);
        int x = x0;
#if defined(__SSE2__)
        // Four pixels at a time, the same sums in 16-bit lanes.
        const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
        const __m128i via = _mm_set1_epi16(static_cast<short>(ia)), vsrc = _mm_set1_epi32(static_cast<int>(src));
        auto div255x8 = [&](__m128i v) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8); };
        // Stops when fewer than four pixels are left and leaves those to the loop below. A row may
        // start at any column, hence the unaligned load and store.
        for (; x + 4 <= x1; x += 4) {
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + x));
            __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), via));
            __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), via));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(px + x), _mm_add_epi8(_mm_packus_epi16(lo, hi), vsrc));
        }
#endif
        for (; x < x1; ++x) {
            uint32_t d = px[x];
            // Red and blue go through together, then alpha and green moved down by 8 bits, so that
            // each product has 16 bits to itself.
            uint32_t rb = div255((d & 0x00FF00FFu) * ia), ag = div255(((d >> 8) & 0x00FF00FFu) * ia);
            px[x] = (rb | (ag << 8)) + src;
        }
    }
}

void RenderDevice::FillEllipse(Vector2 centre, Vector2 radii, float degrees, Color color) {
    float rmax = std::max(std::fabs(radii.x), std::fabs(radii.y));
    if (!(rmax > 0.25f) || !std::isfinite(rmax)) return;
    // The number of corners follows the larger radius: 4 gives the minimum of 12, 20 gives 15, and
    // 100 the maximum of 64.
    int n = std::clamp(static_cast<int>(rmax * 0.75f), 12, 64);
    float ca = std::cos(degrees * Mathf::Deg2Rad), sa = std::sin(degrees * Mathf::Deg2Rad);
    std::vector<Vector2> pts(n);
    for (int i = 0; i < n; ++i) {
        float t = 2.f * Mathf::PI * i / n;
        float x = std::cos(t) * radii.x, y = std::sin(t) * radii.y;
        // Rows grow downwards, so with these signs a positive angle turns the shape
        // counterclockwise on the screen: at 90 degrees the point (1, 0) goes to (0, -1), straight
        // up.
        pts[i] = {centre.x + x * ca + y * sa, centre.y - x * sa + y * ca};
    }
    FillPolygon(pts, color);
}

void RenderDevice::DrawPolyline(const std::vector<Vector2>& points, bool closed, float width, Color color) {
    if (!renderer_ || points.size() < 2) return;
    size_t segments = closed ? points.size() : points.size() - 1;
    // SDL's line call can neither test nor mark the stencil, so under a stencil role even a thin
    // line takes the wide path below.
    if (width <= 1.5f && !stencilTest_ && !stencilWrite_) {
        SDL_Color c = ToSdl(color);
        if (c.a == 0) return;
        std::vector<SDL_FPoint> p;
        // Points that are not finite are left out, and the line then runs straight between their
        // neighbours.
        for (auto& q : points)
            if (Finite(q)) p.push_back({q.x, q.y});
        if (closed && !p.empty()) p.push_back(p.front());
        Do([r = renderer_, c, p = std::move(p)] {
            SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            SDL_RenderDrawLinesF(r, p.data(), static_cast<int>(p.size()));
        });
        return;
    }
    float hw = std::max(width, 1.f) / 2.f;
    for (size_t i = 0; i < segments; ++i) {
        Vector2 a = points[i], b = points[(i + 1) % points.size()];
        Vector2 d = (b - a).normalized();
        // Two equal points have no direction, so they draw nothing.
        if (d == Vector2{}) continue;
        // From (0,0) to (10,0) at width 4, hw is 2 and the finished quad spans x from -2 to 12 and
        // y from -2 to 2.
        Vector2 n{-d.y * hw, d.x * hw};
        a -= d * hw;  // square caps close the corners
        b += d * hw;
        Vector2 q[4] = {a + n, b + n, b - n, a - n};
        if (d.x == 0 || d.y == 0) {
            // Axis-aligned (an upright outline's sides): a rectangle, much cheaper than triangles.
            float x0 = std::min({q[0].x, q[1].x, q[2].x, q[3].x}), y0 = std::min({q[0].y, q[1].y, q[2].y, q[3].y});
            float x1 = std::max({q[0].x, q[1].x, q[2].x, q[3].x}), y1 = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
            FillRect({x0, y0, x1 - x0, y1 - y0}, color);
        } else {
            FillQuad(q, color);
        }
    }
}

void RenderDevice::DrawTexture(SDL_Texture* texture, const Vector2 corners[4], Color tint) {
    if (!renderer_ || !texture) return;
    SDL_Color c = ToSdl(tint);
    if (c.a == 0) return;
    for (int i = 0; i < 4; ++i)
        if (!Finite(corners[i])) return;
    auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    // Expects the corners as top left, top right, bottom right, bottom left, the order of `uv`
    // below. A mirrored picture has its corners the other way round, fails the two size
    // comparisons and is drawn as triangles.
    if (same(corners[0].y, corners[1].y) && same(corners[1].x, corners[2].x) && same(corners[2].y, corners[3].y) &&
        same(corners[3].x, corners[0].x) && corners[0].x < corners[1].x && corners[0].y < corners[3].y) {
        // Upright: a plain copy, much cheaper than textured triangles.
        DrawTexture(texture, Rect{corners[0].x, corners[0].y, corners[1].x - corners[0].x, corners[3].y - corners[0].y}, tint);
        return;
    }
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::array<SDL_Vertex, 4> v;
    for (int i = 0; i < 4; ++i) v[i] = {{corners[i].x, corners[i].y}, c, uv[i]};
    Do([this, texture, v] {
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        Filter(texture, false);
        SDL_RenderGeometry(renderer_, texture, v.data(), 4, idx, 6);
    });
}

void RenderDevice::DrawTexture(SDL_Texture* texture, Rect r, Color tint) {
    if (!renderer_ || !texture) return;
    SDL_Color c = ToSdl(tint);
    if (c.a == 0) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // Within half a pixel of its own size counts as native: a texture 64 wide is copied unscaled
    // at 63.6 but scaled at 63.4.
    const bool native = std::fabs(r.width - tw) < 0.5f && std::fabs(r.height - th) < 0.5f;
    if (native && queueing()) {
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        // Recorded with the copy because RunQueue sets the texture's blend mode again when it
        // replays it.
        SDL_GetTextureBlendMode(texture, &mode);
        QueueCopy(texture, 0, 0, static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)), tw, th, 0, c,
                  mode);
        return;
    }
    Do([this, texture, c, native, r, tw, th] {
        // Tint and alpha are state of the texture, which other draws of it may change, so they are
        // set when the command runs and not when it is queued.
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        if (native) {
            // At its own size: snapped to whole pixels, so the copy needs no scaling.
            SDL_Rect d{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)), tw, th};
            SDL_RenderCopy(renderer_, texture, nullptr, &d);
            return;
        }
        Filter(texture, false);
        SDL_FRect f{r.x, r.y, r.width, r.height};
        SDL_RenderCopyF(renderer_, texture, nullptr, &f);
    });
}

void RenderDevice::Filter(SDL_Texture* texture, bool nearest) const {
    if (surface_) return;  // the software target's copies stay as they are
    SDL_ScaleMode now = SDL_ScaleModeLinear;
    const SDL_ScaleMode want = nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    // Leaves when the mode already fits, so the flush below is paid only for a real change.
    if (SDL_GetTextureScaleMode(texture, &now) != 0 || now == want) return;
    // The mode is the texture's, not the copy's: draw what is queued with the old one first.
    SDL_RenderFlush(renderer_);
    SDL_SetTextureScaleMode(texture, want);
}

// Blends an unpadded block of w * h ARGB pixels through a texture made for this one draw. The
// command keeps its own copy of the pixels, since the caller's vector may be gone when it runs.
void RenderDevice::BlendPixels(int x, int y, int w, int h, const std::vector<uint32_t>& argb) {
    Do([r = renderer_, x, y, w, h, argb] {
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) return;
        SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_Rect d{x, y, w, h};
        SDL_RenderCopy(r, t, nullptr, &d);
        SDL_DestroyTexture(t);  // draws what is queued first
    });
}

void RenderDevice::QueueCopy(SDL_Texture* texture, int sx, int sy, int x, int y, int w, int h, int flip, SDL_Color m,
                             int blend) {
    // Only a copy without blending and at full alpha may hide what lies below it. The blend mode
    // alone is not enough to count as opaque here.
    const bool opaque = blend == SDL_BLENDMODE_NONE && m.a == 255;
    // The clip in force now is stored as left, top, right and bottom, because RunQueue cuts the
    // copy by it later. The two closing zeros are the range of pieces, filled in there. One width
    // and height serve source and target, so the copy is not scaled.
    Command cmd{Kind::Copy, {texture, sx, sy, x, y, w, h, flip, m.r, m.g, m.b, m.a, blend, opaque, clipNow_[0], clipNow_[1],
                       clipNow_[2], clipNow_[3], 0, 0},
                nullptr};
    queue_.push_back(std::move(cmd));
}

namespace {
constexpr int kCell = 4;  // side of a cell of the cover, in pixels

// Cells of the target, a bit each, row by row: set where a later opaque copy hides them.
struct Cover {
    std::vector<uint64_t>& bits;
    int words;
    // A full word is a case of its own because a shift by 64 is undefined. Mask(4, 3) is 0x70.
    // Callers split at word borders, so lo + n does not pass 64.
    static uint64_t Mask(int lo, int n) { return (n >= 64 ? ~0ull : ((1ull << n) - 1)) << lo; }
    void Set(int cy, int c0, int c1) {
        uint64_t* row = &bits[static_cast<size_t>(cy) * words];
        for (int c = c0; c < c1;) {
            // Takes one word's share at a time: cells 60 to 69 become four bits of the first word
            // and six of the second.
            const int lo = c % 64, n = std::min(64 - lo, c1 - c);
            row[c / 64] |= Mask(lo, n);
            c += n;
        }
    }
    // Runs of cells in [c0, c1) of row cy that nothing hides, as [from, to) pairs.
    void Open(int cy, int c0, int c1, std::vector<std::pair<int, int>>& runs) const {
        runs.clear();
        const uint64_t* row = &bits[static_cast<size_t>(cy) * words];
        // -1 means no run is open. A run may go on across words and is closed by the first hidden
        // cell or by the end: with cells 3 and 4 hidden, [0, 8) gives {0, 3} and {5, 8}.
        int start = -1;
        for (int c = c0; c < c1;) {
            const int lo = c % 64, n = std::min(64 - lo, c1 - c);
            const uint64_t m = Mask(lo, n), hidden = row[c / 64] & m;
            if (hidden == 0 || hidden == m) {  // the whole word's span is one kind
                if (hidden == 0 && start < 0) start = c;
                if (hidden == m && start >= 0) runs.push_back({start, c}), start = -1;
                c += n;
                continue;
            }
            for (int k = 0; k < n; ++k, ++c) {
                const bool h = (hidden >> (lo + k)) & 1;
                if (!h && start < 0) start = c;
                if (h && start >= 0) runs.push_back({start, c}), start = -1;
            }
        }
        if (start >= 0) runs.push_back({start, c1});
    }
};
}  // namespace

// Pixels below a shade end as pixel * keep / 255 (what it adds is under a level). Drawn with
// every tint before it darkened so, and the clear too, the frame is the same but for rounding:
// each layer's blend is linear in its colour. Only copies, clips and the clear may come
// before it, from the frame's clear on; anything else (a fill, a scaled copy) keeps the shade
// a pass of its own.
void RenderDevice::FoldShades() const {
    // Only a whole frame from its clear on: what was flushed before is drawn already.
    if (queue_.empty() || queue_.front().kind != Kind::Clear) return;
    size_t foldable = 0;  // commands from the start that a shade can fold into
    for (size_t i = 0; i < queue_.size(); ++i) {
        Command& cmd = queue_[i];
        if (cmd.kind == Kind::Copy || cmd.kind == Kind::Clip || cmd.kind == Kind::Clear) {
            // foldable equals i only while everything before i can be folded into. Any other kind
            // leaves it behind, and later shades then keep their own pass.
            if (foldable == i) ++foldable;
            continue;
        }
        if (cmd.kind != Kind::Shade || foldable != i) continue;
        // Rounds to the nearest level: 200 with keep 135 gives 27127 / 255 = 106. Tint alpha is
        // left alone, so how the layers cover each other does not change.
        auto dark = [k = cmd.keep](uint8_t& v) { v = static_cast<uint8_t>((v * k + 127) / 255); };
        for (size_t j = 0; j < i; ++j)
            if (queue_[j].kind == Kind::Copy || queue_[j].kind == Kind::Clear) dark(queue_[j].c.r), dark(queue_[j].c.g), dark(queue_[j].c.b);
        // As a Clip it also counts as foldable, so a second shade further on can still fold into
        // the commands before it.
        cmd.kind = Kind::Clip;  // nothing left to draw
        cmd.call = nullptr;
        ++foldable;
    }
}

void RenderDevice::RunQueue() const {
    if (queue_.empty()) return;
    FoldShades();
    // Rounded up so that a partial cell at the edge is included: 1280x720 gives 320 by 180 cells
    // and five words a row.
    const int cols = (width_ + kCell - 1) / kCell, rows = (height_ + kCell - 1) / kCell, words = (cols + 63) / 64;
    covered_.assign(static_cast<size_t>(rows) * words, 0);
    pieces_.clear();
    Cover cover{covered_, words};
    std::vector<std::pair<int, int>> runs;
    // A visible rectangle still growing downwards: cells c0 up to c1, from row r0. `kept` tells
    // whether the current row continues it.
    struct Open {
        int c0, c1, r0;
        bool kept;
    };
    std::vector<Open> open, next;
    // From the last draw back: each copy keeps only the parts that no later opaque copy hides,
    // as rectangles of whole cells (cut to the copy) in the order of the target's rows.
    for (size_t i = queue_.size(); i-- > 0;) {
        Command& cmd = queue_[i];
        // Other commands are neither cut nor counted as cover; they run in full, in their place.
        if (cmd.kind != Kind::Copy) continue;
        Copy& c = cmd.c;
        // An index and not a pointer, as pieces_ grows during the pass and is swapped out before
        // drawing. A copy that is wholly hidden or clipped away keeps a count of 0 and is skipped.
        c.first = static_cast<int>(pieces_.size());
        c.count = 0;
        const int x0 = std::max({c.x, c.cx0, 0}), y0 = std::max({c.y, c.cy0, 0});
        const int x1 = std::min({c.x + c.w, c.cx1, width_}), y1 = std::min({c.y + c.h, c.cy1, height_});
        if (x0 >= x1 || y0 >= y1) continue;
        const int c0 = x0 / kCell, c1 = (x1 + kCell - 1) / kCell, r0 = y0 / kCell, r1 = (y1 + kCell - 1) / kCell;
        auto emit = [&](const Open& o, int rEnd) {
            const int px0 = std::max(x0, o.c0 * kCell), px1 = std::min(x1, o.c1 * kCell);
            const int py0 = std::max(y0, o.r0 * kCell), py1 = std::min(y1, rEnd * kCell);
            if (px0 < px1 && py0 < py1) pieces_.push_back({px0, py0, px1 - px0, py1 - py0});
        };
        open.clear();
        for (int cy = r0; cy < r1; ++cy) {
            cover.Open(cy, c0, c1, runs);
            next.clear();
            for (Open& o : open) o.kept = false;
            for (const auto& run : runs) {
                const int a = run.first, b = run.second;
                // A run with the same columns as in the row above extends that rectangle.
                // Otherwise the old one is emitted, ending at this row, and a new one starts. An
                // unhidden copy thus stays one piece, and one with a rectangular hole in its
                // middle becomes four.
                auto same = std::find_if(open.begin(), open.end(), [&](const Open& o) { return o.c0 == a && o.c1 == b; });
                if (same != open.end()) {
                    same->kept = true;
                    next.push_back(*same);
                } else {
                    next.push_back({a, b, cy, true});
                }
            }
            for (const Open& o : open)
                if (!o.kept) emit(o, cy);
            open.swap(next);
        }
        for (const Open& o : open) emit(o, r1);
        c.count = static_cast<int>(pieces_.size()) - c.first;
        if (!c.opaque) continue;
        // What it hides: the cells wholly inside what it draws.
        const int hx0 = (x0 + kCell - 1) / kCell, hx1 = x1 >= width_ ? cols : x1 / kCell;
        // Rounded inwards, the opposite of c0 and c1 above: a copy over x 5 to 23 draws into cells
        // 1 to 5 but hides only 2 to 4. At the target's far edge a partial cell counts as whole,
        // as nothing shows beyond it. Set after the copy's own pieces are cut, or it would hide
        // itself.
        const int hy0 = (y0 + kCell - 1) / kCell, hy1 = y1 >= height_ ? rows : y1 / kCell;
        if (hx0 < hx1)
            for (int cy = hy0; cy < hy1; ++cy) cover.Set(cy, hx0, hx1);
    }
    // Moved out first: a call may flush again.
    std::vector<Command> run;
    run.swap(queue_);
    std::vector<SDL_Rect> pieces;
    pieces.swap(pieces_);
    for (Command& cmd : run) {
        if (cmd.kind == Kind::Clear) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_SetRenderDrawColor(renderer_, cmd.c.r, cmd.c.g, cmd.c.b, 255);
            SDL_RenderClear(renderer_);
            continue;
        }
        if (cmd.kind != Kind::Copy) {
            if (cmd.call) cmd.call();
            continue;
        }
        const Copy& c = cmd.c;
        if (c.count == 0) continue;
        SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(c.texture, c.a);
        SDL_SetTextureBlendMode(c.texture, static_cast<SDL_BlendMode>(c.blend));
        Filter(c.texture, true);
        for (int k = c.first; k < c.first + c.count; ++k) {
            const SDL_Rect& d = pieces[k];
            // The source follows the target one to one, mirrored where the copy is flipped.
            const int ox = d.x - c.x, oy = d.y - c.y;
            // In a copy 100 wide and flipped sideways, a piece 20 wide at offset 10 takes its
            // source from 100 - 10 - 20 = 70.
            const SDL_Rect src{c.sx + ((c.flip & SDL_FLIP_HORIZONTAL) ? c.w - ox - d.w : ox),
                               c.sy + ((c.flip & SDL_FLIP_VERTICAL) ? c.h - oy - d.h : oy), d.w, d.h};
            if (c.flip) SDL_RenderCopyEx(renderer_, c.texture, &src, &d, 0, nullptr, static_cast<SDL_RendererFlip>(c.flip));
            else SDL_RenderCopy(renderer_, c.texture, &src, &d);
        }
    }
    run.clear();
    // If a call has queued something new meanwhile, that queue stays and the old storage is let
    // go.
    if (queue_.empty()) queue_.swap(run);  // keeps the room for the next frame
    if (pieces_.empty()) pieces_.swap(pieces);
}

namespace {
// The accelerated target's pixels, read back (the frame's drawing must not be presented yet).
SDL_Surface* ReadBack(SDL_Renderer* r, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Null stands for either failure, creating the surface or reading into it. Otherwise the
    // caller frees the surface.
    if (s && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}
}  // namespace

// A point outside the target, a closed device and a failed read all give the clear colour.
Color RenderDevice::ReadPixel(int x, int y) const {
    if (!renderer_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    if (!surface_) {
        Flush();
        Uint32 d = 0;
        SDL_Rect at{x, y, 1, 1};
        if (SDL_RenderReadPixels(renderer_, &at, SDL_PIXELFORMAT_ARGB8888, &d, 4) != 0) return Color::clear();
        // Alpha is given as 1 here whatever was read, unlike the software path below.
        return {((d >> 16) & 255) / 255.f, ((d >> 8) & 255) / 255.f, (d & 255) / 255.f, 1.f};
    }
    Flush();
    auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
    Uint32 d = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(d, surface_->format, &r, &g, &b, &a);
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

namespace {
// PNG stores its numbers with the highest byte first: 258 becomes 0, 0, 1, 2.
void PutBE32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 255));
}

void Chunk(std::string& out, const char type[4], const std::string& data) {
    PutBE32(out, static_cast<uint32_t>(data.size()));
    // The length counts the data alone, while the checksum covers the type and the data but not
    // the length, so it starts here.
    size_t start = out.size();
    out.append(type, 4);
    out += data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.data() + start), static_cast<uInt>(out.size() - start));
    PutBE32(out, static_cast<uint32_t>(crc));
}

// An 8-bit RGBA PNG at zlib's fastest level, each row with the "sub" filter: a screenshot's
// time used to go nearly all into squeezing the last bytes out of it.
bool WritePng(const std::string& path, const SDL_Surface* rgba) {
    const int w = rgba->w, h = rgba->h;
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    std::string raw;
    // One byte more than the pixels in each row, for the number of its filter.
    raw.resize((rowBytes + 1) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const auto* src = static_cast<const Uint8*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        auto* dst = reinterpret_cast<Uint8*>(raw.data()) + (rowBytes + 1) * y;
        dst[0] = 1;  // sub: each byte less the same channel of the pixel before
        // Differences wrap modulo 256, which the reader undoes: 10 after 250 is stored as 16. The
        // first pixel has none before it and is stored as it is.
        for (size_t i = 0; i < rowBytes; ++i) dst[1 + i] = static_cast<Uint8>(src[i] - (i >= 4 ? src[i - 4] : 0));
    }
    // The worst case is reserved, and compress2 replaces packedSize with the size used, to which
    // the string is cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK)
        return false;
    packed.resize(packedSize);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutBE32(header, static_cast<uint32_t>(w));
    PutBE32(header, static_cast<uint32_t>(h));
    // The length is given because the text holds zero bytes, at which the string would otherwise
    // end.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", "");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Closing comes first in the test, so it happens after a short write too. Its own result
    // counts because buffered bytes may fail to reach the disk only then.
    return std::fclose(f) == 0 && ok;
}
}  // namespace

bool RenderDevice::SavePng(const std::string& path, std::string* error) {
    if (!renderer_) {
        if (error) *error = "nothing has been drawn";
        return false;
    }
    SDL_Surface* back = nullptr;
    if (!surface_ || deferArt_) {
        // A presented frame is gone from the window's renderer, and a window's frame may show
        // pictures drawn from another size: draw the same frame again, every picture at its size.
        const bool deferred = deferArt_;
        deferArt_ = false;
        // A full frame: the collectors run again and framesDrawn_ goes up. With deferral off,
        // MakeLater is not called either, and the flag is put back afterwards.
        RenderFrame();
        deferArt_ = deferred;
    }
    if (!surface_) {
        back = ReadBack(renderer_, width_, height_);
        if (!back) {
            if (error) *error = std::string("cannot read the picture back: ") + SDL_GetError();
            return false;
        }
    }
    Flush();
    // RGBA32 means the bytes lie as red, green, blue, alpha on any machine, which is the order
    // WritePng stores. The read-back surface is done with once converted.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(back ? back : surface_, SDL_PIXELFORMAT_RGBA32, 0);
    if (back) SDL_FreeSurface(back);
    if (!rgba) {
        if (error) *error = std::string("cannot convert the picture: ") + SDL_GetError();
        return false;
    }
    // The target is opaque; make sure the file is too.
    for (int y = 0; y < rgba->h; ++y) {
        auto* row = static_cast<Uint8*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) row[x * 4 + 3] = 255;
    }
    bool ok = WritePng(path, rgba);
    SDL_FreeSurface(rgba);
    if (!ok) {
        if (error) *error = path + ": cannot be written";
        return false;
    }
    return true;
}
