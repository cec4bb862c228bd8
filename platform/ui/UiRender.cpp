// Draws the overlay canvases after the world, and registers the UI colours with the fades.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include "platform/core/GameObject.hpp"
#include "platform/render/RenderDevice.hpp"
#include "platform/tween/AlphaTargets.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/core/Camera.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SpriteDrawing.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Fonts.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextLayout.hpp"
#include "platform/ui/TextMesh.hpp"

namespace {
struct Clip {
    float x0, y0, x1, y1;  // target pixels
};

void Corners(RectTransform* rt, RenderDevice& d, Vector2 out[4]) {
    Rect r = rt->rect();
    Transform::Matrix m = rt->transform().LocalToWorld();
    auto px = [&](float x, float y) {
        Vector3 w = m.Apply({x, y, 0});
        return d.ScreenToPixel({w.x, w.y});
    };
    out[0] = px(r.x, r.y + r.height);            // top left
    out[1] = px(r.x + r.width, r.y + r.height);  // top right
    out[2] = px(r.x + r.width, r.y);             // bottom right
    out[3] = px(r.x, r.y);                       // bottom left
}

void Collect(GameObject* go, RenderDevice& d, const SortKey& key, std::optional<Clip> clip) {
    if (!go->activeInHierarchy() || go->isDestroyPending()) return;
    RectTransform* rt = go->GetComponent<RectTransform>();
    if (rt) rt->Sync();
    Vector2 c[4];
    if (rt) Corners(rt, d, c);
    for (Graphic* g : go->GetComponents<Graphic>()) {
        if (!g->enabled() || !rt) continue;
        Ref<Graphic> ref(g);
        Vector2 q[4] = {c[0], c[1], c[2], c[3]};
        d.Submit(key, [ref, q, clip](RenderDevice& dev) {
            Graphic* gr = ref.get();
            if (!gr) return;
            if (clip) {
                SDL_Rect r{static_cast<int>(std::floor(clip->x0)), static_cast<int>(std::floor(clip->y0)),
                           static_cast<int>(std::ceil(clip->x1 - clip->x0)), static_cast<int>(std::ceil(clip->y1 - clip->y0))};
                if (r.w <= 0 || r.h <= 0) return;
                dev.SetPixelClip(&r);
            }
            gr->DrawUI(dev, q);
            if (clip) dev.SetPixelClip(nullptr);
        });
    }
    if (rt)
        if (auto* mask = go->GetComponent<RectMask>(); mask && mask->enabled()) {
            Clip m{std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
                   std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
            if (clip) m = {std::max(m.x0, clip->x0), std::max(m.y0, clip->y0), std::min(m.x1, clip->x1),
                           std::min(m.y1, clip->y1)};
            clip = m;
        }
    Transform& t = go->transform();
    for (int i = 0; i < t.childCount(); ++i) Collect(t.GetChild(i)->gameObject(), d, key, clip);
}

// Font sizes (pixels, bold) a scene's texts draw at.
using GlyphSizes = std::set<std::pair<int, bool>>;

// The glyphs a text draws at `ppu` raster pixels a unit, made while its scene loads: a face
// opened at a new size and its glyphs cost a millisecond or more in the first frame.
void PrepareGlyphs(const std::string& text, const TextSettings& s, float ppu, GlyphSizes& sizes) {
    if (!(ppu > 0.01f) || ppu > 100.f) return;
    const float size = s.fontSize > 0 ? s.fontSize : 14.f;
    const bool bold = s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldAndItalic;
    sizes.insert({std::max(1, static_cast<int>(std::lround(size * ppu))), bold});
    for (const TextLayout::Glyph& g : LayoutText(text, s, ppu, 0).glyphs) {
        Fonts::Glyph(g.c, g.px, g.bold);
        sizes.insert({g.px, g.bold});
    }
}

// What the game writes into those texts once they start is not known yet: the printable
// ASCII glyphs of each size are made too.
void PrepareAsciiGlyphs(const GlyphSizes& sizes) {
    for (auto [px, bold] : sizes)
        for (char32_t c = U' '; c <= U'~'; ++c) Fonts::Glyph(c, px, bold);
}

// The art of a canvas's images at the size the canvas will draw them, and the glyphs of its
// texts, worked out from the authored layout without touching it (the objects have not started
// yet).
void PrepareImages(GameObject* go, Vector2 parentSize, const Transform::Matrix& parentWorld, bool root,
                   GlyphSizes& sizes) {
    if (!go->activeSelf()) return;
    RectTransform* rt = go->GetComponent<RectTransform>();
    std::vector<Graphic*> graphics = go->GetComponents<Graphic>();
    Vector2 size;
    Transform::Matrix world = parentWorld;
    if (!root) {
        if (rt)
            size = {(rt->anchorMax.x - rt->anchorMin.x) * parentSize.x + rt->sizeDelta.x,
                    (rt->anchorMax.y - rt->anchorMin.y) * parentSize.y + rt->sizeDelta.y};
        else if (!graphics.empty())
            size = {100, 100};  // the default layout a graphic gets when it starts
        world = parentWorld * go->transform().LocalMatrix();
    } else {
        size = parentSize;
    }
    for (Graphic* g : graphics) {
        if (const auto* text = dynamic_cast<Text*>(g); text && text->enabled())
            PrepareGlyphs(text->text, text->settings(), Vector2(world.ApplyDirection({1, 0, 0})).magnitude(), sizes);
        auto* image = dynamic_cast<Image*>(g);
        const SpriteArt* art = image && image->enabled() ? image->sprite.art() : nullptr;
        if (!art || art->tile) continue;
        Vector3 u = world.ApplyDirection({size.x, 0, 0}), v = world.ApplyDirection({0, size.y, 0});
        SpriteDrawing::Prepare(*art, {Vector2(u).magnitude(), Vector2(v).magnitude()}, 1);
    }
    Transform& t = go->transform();
    for (int i = 0; i < t.childCount(); ++i) PrepareImages(t.GetChild(i)->gameObject(), size, world, false, sizes);
}

const bool installed = [] {
    RenderDevice::Get().AddCollector([](RenderDevice& d) {
        for (Canvas* canvas : Canvas::RootCanvases()) {
            canvas->UpdateLayout();
            SortKey key;
            key.pass = SortKey::Screen;
            key.order = canvas->sortingOrder;
            Collect(canvas->gameObject(), d, key, std::nullopt);
        }
    });
    RenderDevice::Get().AddArtPreparer([](const std::vector<GameObject*>& roots, float ppu) {
        GlyphSizes sizes;
        // World texts, those built hidden too (a level's start screen shows them later).
        for (GameObject* root : roots) {
            if (!root) continue;
            for (TextMesh* t : root->GetComponentsInChildren<TextMesh>(true)) {
                if (!t->enabled()) continue;
                const Vector3 unit = t->transform().LocalToWorld().ApplyDirection({t->characterSize * 0.1f, 0, 0});
                const TextSettings s{t->fontSize, t->fontStyle, t->richText, t->lineSpacing, t->color};
                PrepareGlyphs(t->text, s, Vector2(unit).magnitude() * ppu, sizes);
            }
        }
        std::vector<GameObject*> open(roots.begin(), roots.end());
        while (!open.empty()) {
            GameObject* go = open.back();
            open.pop_back();
            if (!go || !go->activeSelf()) continue;
            Canvas* canvas = go->GetComponent<Canvas>();
            if (!canvas) {
                Transform& t = go->transform();
                for (int i = 0; i < t.childCount(); ++i) open.push_back(t.GetChild(i)->gameObject());
                continue;
            }
            if (!canvas->enabled()) continue;
            // A root canvas covers the screen, one canvas unit being ScaleFactor() pixels.
            float s = canvas->ScaleFactor();
            if (!(s > 0) || !std::isfinite(s)) continue;
            Transform::Matrix scale;
            scale.m[0] = scale.m[4] = s;
            Vector2 screen{static_cast<float>(Camera::pixelWidth()) / s, static_cast<float>(Camera::pixelHeight()) / s};
            PrepareImages(go, screen, scale, true, sizes);
        }
        PrepareAsciiGlyphs(sizes);
    });
    AlphaTargets::Register<Graphic>([](Graphic& g) { return g.color.a; }, [](Graphic& g, float a) { g.color.a = a; });
    AlphaTargets::Register<TextMesh>([](TextMesh& t) { return t.color.a; }, [](TextMesh& t, float a) { t.color.a = a; });
    return true;
}();
}  // namespace
