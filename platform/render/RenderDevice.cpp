#include "platform/render/RenderDevice.hpp"

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Camera.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"

namespace {
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(std::isfinite(v) ? v : 0.f) * 255.f)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

bool Finite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Twice the signed area: the winding of a convex polygon.
float Winding(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vector2 &u = p[i], &v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a;
}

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
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        if (error) *error = "screen size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
        return false;
    }
    Close();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        if (error) *error = std::string("cannot create the drawing surface: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    width_ = width;
    height_ = height;
    ++generation_;
    stencil_.assign(static_cast<size_t>(width) * height, 0);
    stencilUsed_ = false;
    Camera::SetPixelSize(width, height);
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Engine::Get().AddHook(EnginePhase::Render, [] { RenderDevice::Get().RenderFrame(); });
    }
    return true;
}

void RenderDevice::Close() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
    width_ = height_ = 0;
    stencil_.clear();
    items_.clear();
    fns_.clear();
    camera_ = nullptr;
}

void RenderDevice::UpdateCamera() {
    camera_ = Camera::main();
    float halfHeight = camera_ ? camera_->orthographicSize : 5.f;
    if (!(halfHeight > 1e-4f) || !std::isfinite(halfHeight)) halfHeight = 1e-4f;
    ppu_ = static_cast<float>(height_) / (2.f * halfHeight);
    Vector2 centre = camera_ ? Vector2(camera_->transform().position()) : Vector2{};
    viewMin_ = {centre.x - width_ / (2.f * ppu_), centre.y - halfHeight};
}

Vector2 RenderDevice::WorldToPixel(Vector3 w) const {
    return {(w.x - viewMin_.x) * ppu_, height_ - (w.y - viewMin_.y) * ppu_};
}

Vector3 RenderDevice::PixelToWorld(Vector2 p) const {
    return {viewMin_.x + p.x / ppu_, viewMin_.y + (height_ - p.y) / ppu_, 0};
}

void RenderDevice::AddCollector(Collector collector) { collectors_.push_back(std::move(collector)); }

void RenderDevice::Submit(const SortKey& key, Drawable* item) {
    if (item) items_.push_back({key, ++seq_, item, -1});
}

void RenderDevice::Submit(const SortKey& key, std::function<void(RenderDevice&)> draw) {
    fns_.push_back(std::move(draw));
    items_.push_back({key, ++seq_, nullptr, static_cast<int>(fns_.size()) - 1});
}

void RenderDevice::RenderFrame() {
    if (!drawing()) return;
    UpdateCamera();
    items_.clear();
    fns_.clear();
    for (auto& c : collectors_) c(*this);
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        const SortKey &x = a.key, &y = b.key;
        if (x.pass != y.pass) return x.pass < y.pass;
        if (x.groupLayer != y.groupLayer) return x.groupLayer < y.groupLayer;
        if (x.groupOrder != y.groupOrder) return x.groupOrder < y.groupOrder;
        if (x.groupId != y.groupId) return x.groupId < y.groupId;
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.order != y.order) return x.order < y.order;
        if (x.depth != y.depth) return x.depth > y.depth;
        return a.seq < b.seq;
    });

    Color bg = camera_ ? camera_->backgroundColor : Color{0, 0, 0, 1};
    SDL_Color c = ToSdl(bg);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
    if (stencilUsed_) std::fill(stencil_.begin(), stencil_.end(), 0);
    stencilUsed_ = false;

    for (auto& it : items_) {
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
    ++framesDrawn_;
}

void RenderDevice::Flush() const {
    if (renderer_) SDL_RenderFlush(renderer_);
}

void RenderDevice::Mark(const std::vector<Vector2>& poly, int reference) {
    stencilUsed_ = true;
    auto ref = static_cast<uint16_t>(reference);
    ForPixels(poly, width_, height_, [&](int x, int y) { stencil_[static_cast<size_t>(y) * width_ + x] = ref; });
}

void RenderDevice::Shade(const std::vector<Vector2>& poly, Color color) {
    if (!stencilUsed_) return;  // nothing marked: a masked shape shows nowhere
    Flush();
    auto ref = static_cast<uint16_t>(stencilTest_);
    SDL_Color sc = ToSdl(color);
    if (sc.a == 0) return;
    auto* pixels = static_cast<Uint8*>(surface_->pixels);
    const int pitch = surface_->pitch;
    const unsigned a = sc.a, ia = 255 - a;
    ForPixels(poly, width_, height_, [&](int x, int y) {
        if (stencil_[static_cast<size_t>(y) * width_ + x] != ref) return;
        auto* px = reinterpret_cast<Uint32*>(pixels + static_cast<size_t>(y) * pitch) + x;
        Uint32 d = *px;
        unsigned r = ((d >> 16) & 255) * ia + sc.r * a, g = ((d >> 8) & 255) * ia + sc.g * a, b = (d & 255) * ia + sc.b * a;
        *px = 0xFF000000u | ((r / 255) << 16) | ((g / 255) << 8) | (b / 255);
    });
}

void RenderDevice::FillPolygon(const std::vector<Vector2>& points, Color color) {
    if (!renderer_ || points.size() < 3) return;
    for (auto& p : points)
        if (!Finite(p)) return;
    if (stencilTest_) {
        Shade(points, color);
        return;
    }
    SDL_Color c = ToSdl(color);
    if (c.a > 0) {
        std::vector<SDL_Vertex> v;
        v.reserve((points.size() - 2) * 3);
        for (size_t i = 1; i + 1 < points.size(); ++i)
            for (const Vector2* p : {&points[0], &points[i], &points[i + 1]}) v.push_back({{p->x, p->y}, c, {0, 0}});
        SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
    }
    if (stencilWrite_) Mark(points, stencilWrite_);
}

void RenderDevice::FillQuad(const Vector2 corners[4], Color color) {
    FillPolygon({corners[0], corners[1], corners[2], corners[3]}, color);
}

void RenderDevice::FillRect(Rect r, Color color) {
    if (!renderer_) return;
    if (stencilTest_ || stencilWrite_) {
        FillPolygon(RectPoly(r), color);
        return;
    }
    SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);  // opaque: a plain fill
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_FRect f{r.x, r.y, r.width, r.height};
    SDL_RenderFillRectF(renderer_, &f);
}

void RenderDevice::FillEllipse(Vector2 centre, Vector2 radii, float degrees, Color color) {
    float rmax = std::max(std::fabs(radii.x), std::fabs(radii.y));
    if (!(rmax > 0.25f) || !std::isfinite(rmax)) return;
    int n = std::clamp(static_cast<int>(rmax * 0.75f), 12, 64);
    float ca = std::cos(degrees * Mathf::Deg2Rad), sa = std::sin(degrees * Mathf::Deg2Rad);
    std::vector<Vector2> pts(n);
    for (int i = 0; i < n; ++i) {
        float t = 2.f * Mathf::PI * i / n;
        float x = std::cos(t) * radii.x, y = std::sin(t) * radii.y;
        pts[i] = {centre.x + x * ca + y * sa, centre.y - x * sa + y * ca};
    }
    FillPolygon(pts, color);
}

void RenderDevice::DrawPolyline(const std::vector<Vector2>& points, bool closed, float width, Color color) {
    if (!renderer_ || points.size() < 2) return;
    size_t segments = closed ? points.size() : points.size() - 1;
    if (width <= 1.5f && !stencilTest_ && !stencilWrite_) {
        SDL_Color c = ToSdl(color);
        if (c.a == 0) return;
        SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        std::vector<SDL_FPoint> p;
        for (auto& q : points)
            if (Finite(q)) p.push_back({q.x, q.y});
        if (closed && !p.empty()) p.push_back(p.front());
        SDL_RenderDrawLinesF(renderer_, p.data(), static_cast<int>(p.size()));
        return;
    }
    float hw = std::max(width, 1.f) / 2.f;
    for (size_t i = 0; i < segments; ++i) {
        Vector2 a = points[i], b = points[(i + 1) % points.size()];
        Vector2 d = (b - a).normalized();
        if (d == Vector2{}) continue;
        Vector2 n{-d.y * hw, d.x * hw};
        a -= d * hw;  // square caps close the corners
        b += d * hw;
        Vector2 q[4] = {a + n, b + n, b - n, a - n};
        FillQuad(q, color);
    }
}

void RenderDevice::DrawTexture(SDL_Texture* texture, const Vector2 corners[4], Color tint) {
    if (!renderer_ || !texture) return;
    SDL_Color c = ToSdl(tint);
    if (c.a == 0) return;
    for (int i = 0; i < 4; ++i)
        if (!Finite(corners[i])) return;
    auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    if (same(corners[0].y, corners[1].y) && same(corners[1].x, corners[2].x) && same(corners[2].y, corners[3].y) &&
        same(corners[3].x, corners[0].x) && corners[0].x < corners[1].x && corners[0].y < corners[3].y) {
        // Upright: a plain copy, much cheaper than textured triangles.
        DrawTexture(texture, Rect{corners[0].x, corners[0].y, corners[1].x - corners[0].x, corners[3].y - corners[0].y}, tint);
        return;
    }
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{corners[i].x, corners[i].y}, c, uv[i]};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, idx, 6);
}

void RenderDevice::DrawTexture(SDL_Texture* texture, Rect r, Color tint) {
    if (!renderer_ || !texture) return;
    SDL_Color c = ToSdl(tint);
    if (c.a == 0) return;
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    if (std::fabs(r.width - tw) < 0.5f && std::fabs(r.height - th) < 0.5f) {
        // At its own size: snapped to whole pixels, so the copy needs no scaling.
        SDL_Rect d{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)), tw, th};
        SDL_RenderCopy(renderer_, texture, nullptr, &d);
        return;
    }
    SDL_FRect f{r.x, r.y, r.width, r.height};
    SDL_RenderCopyF(renderer_, texture, nullptr, &f);
}

Color RenderDevice::ReadPixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    Flush();
    auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
    Uint32 d = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(d, surface_->format, &r, &g, &b, &a);
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

bool RenderDevice::SavePng(const std::string& path, std::string* error) const {
    if (!surface_) {
        if (error) *error = "nothing has been drawn";
        return false;
    }
    Flush();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        if (error) *error = std::string("cannot convert the picture: ") + SDL_GetError();
        return false;
    }
    // The target is opaque; make sure the file is too.
    for (int y = 0; y < rgba->h; ++y) {
        auto* row = static_cast<Uint8*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) row[x * 4 + 3] = 255;
    }
    int ok = stbi_write_png(path.c_str(), rgba->w, rgba->h, 4, rgba->pixels, rgba->pitch);
    SDL_FreeSurface(rgba);
    if (!ok) {
        if (error) *error = path + ": cannot be written";
        return false;
    }
    return true;
}
