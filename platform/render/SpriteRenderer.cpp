/*
 * Draws a component's sprite by turning its pivot and size into local corners, flipping them and
 * carrying them through the transform to target pixels. Draw tries DrawArt first and goes on to
 * the coloured shape, outline and label only when that returns false. The bounds come from the
 * same pivot, size and flips, so a change to the geometry has to be made in each place. PrepareArt
 * is meant to run before drawing: it walks object trees and has the art rasterised at the size the
 * present transforms give.
 */
#include "platform/render/SpriteRenderer.hpp"

#include <cmath>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/Labels.hpp"
#include "platform/render/SpriteDrawing.hpp"
#include "platform/tween/AlphaTargets.hpp"

REGISTER_COMPONENT(SpriteRenderer);

// The variable exists only so that its initialiser runs the registration during static
// initialisation; its value is not used.
[[maybe_unused]] static const bool spriteAlpha = AlphaTargets::Register<SpriteRenderer>(
    [](SpriteRenderer& r) { return r.color.a; }, [](SpriteRenderer& r, float a) { r.color.a = a; });

namespace {
Color Tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The art's outline in local units, counter-clockwise from the bottom left.
std::vector<Vector2> Shape(const SpriteArt& art, bool flipX, bool flipY) {
    // The pivot lands on the local origin: size 0.8 by 1.5 with pivot (0.5, 0) spans x -0.4 to 0.4
    // and y 0 to 1.5.
    float x0 = -art.pivot.x * art.size.x, y0 = -art.pivot.y * art.size.y;
    float x1 = x0 + art.size.x, y1 = y0 + art.size.y, xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
    std::vector<Vector2> p;
    switch (art.shape) {
        case SpriteArt::Shape::Rect: p = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; break;
        case SpriteArt::Shape::Triangle: p = {{x0, y0}, {x1, y0}, {xm, y1}}; break;
        case SpriteArt::Shape::Diamond: p = {{xm, y0}, {x1, ym}, {xm, y1}, {x0, ym}}; break;
        case SpriteArt::Shape::Ellipse: {
            int n = 32;
            for (int i = 0; i < n; ++i) {
                float t = 2.f * Mathf::PI * i / n;
                p.push_back({xm + std::cos(t) * art.size.x / 2, ym + std::sin(t) * art.size.y / 2});
            }
            break;
        }
    }
    // Flips mirror about the pivot, not the centre of the shape. A single flip also reverses the
    // winding order.
    for (auto& q : p) {
        if (flipX) q.x = -q.x;
        if (flipY) q.y = -q.y;
    }
    return p;
}

// Points 0 to 1 must run level and 1 to 2 upright, within a hundredth of a pixel. A rectangle
// turned by 90 degrees therefore fails and takes the general quad or polygon path.
bool AxisAligned(const std::vector<Vector2>& q) {
    auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    return q.size() == 4 && ((same(q[0].y, q[1].y) && same(q[1].x, q[2].x) && same(q[2].y, q[3].y) && same(q[3].x, q[0].x)));
}

std::vector<SpriteRenderer::SpriteGuess>& Guesses() {
    static std::vector<SpriteRenderer::SpriteGuess>& g = *new std::vector<SpriteRenderer::SpriteGuess>;
    return g;
}

// Makes the art as the renderer would draw it now.
void PrepareOn(const SpriteRenderer& r, const SpriteArt& art, float ppu) {
    // The lengths of the transformed edges give the size on screen whatever the rotation: a width
    // of 2 at scale 3 and 50 pixels per unit asks for 300 pixels.
    const Transform::Matrix& m = r.transform().LocalToWorld();
    Vector3 u = m.ApplyDirection({art.size.x, 0, 0}), v = m.ApplyDirection({0, art.size.y, 0});
    SpriteDrawing::Prepare(art, {Vector2(u).magnitude() * ppu, Vector2(v).magnitude() * ppu}, ppu);
}
}  // namespace

// The constant result lets a caller register a guess from the initialiser of a static variable.
bool SpriteRenderer::AddSpriteGuess(SpriteGuess guess) {
    Guesses().push_back(std::move(guess));
    return true;
}

void SpriteRenderer::PrepareArt(const std::vector<GameObject*>& roots, float ppu) {
    std::vector<ShownSprite> guessed;
    std::vector<GameObject*> open(roots.begin(), roots.end());
    while (!open.empty()) {
        GameObject* g = open.back();
        open.pop_back();
        // An object built inactive is there to be shown later (a level's start screen): its
        // art is made too.
        if (!g) continue;
        for (int i = 0, n = g->transform().childCount(); i < n; ++i) open.push_back(g->transform().GetChild(i)->gameObject());
        // An animator shows its entry state's sprite from the first frame on, and its other
        // states' as it plays: all are made before it starts.
        std::vector<std::string> animated;
        if (const Animator* an = g->GetComponent<Animator>()) animated = an->stateSprites();
        for (const SpriteGuess& guess : Guesses()) guess(*g, guessed);
        for (SpriteRenderer* r : g->GetComponents<SpriteRenderer>()) {
            // The list can hold nulls, from a renderer without a sprite or a state name the table
            // lacks; the loop below skips them.
            std::vector<const SpriteArt*> arts{r->sprite.art()};
            for (const std::string& s : animated) arts.push_back(Sprite::Find(s).art());
            animated.clear();  // the animator drives the object's first renderer
            // Tested after the animator's names are used up, so that a disabled first renderer
            // does not hand them on to the second.
            if (!r->enabled()) continue;
            for (const SpriteArt* art : arts)
                if (art) PrepareOn(*r, *art, ppu);
        }
    }
    // Guesses are made once the walk is over. The guessed name picks the art, while the renderer's
    // own transform sets its size; entries with a null renderer are passed over.
    for (const auto& [r, name] : guessed)
        if (const SpriteArt* art = r ? Sprite::Find(name).art() : nullptr; art && r->enabled()) PrepareOn(*r, *art, ppu);
}

Bounds SpriteRenderer::bounds() const {
    const SpriteArt* art = sprite.art();
    if (!art) return Renderer::bounds();
    float x0 = -art->pivot.x * art->size.x, y0 = -art->pivot.y * art->size.y;
    // Mirrors the interval about the pivot: -0.2 to 0.8 becomes -0.8 to 0.2, so the new start is
    // the negated old end.
    if (flipX) x0 = -(x0 + art->size.x);
    if (flipY) y0 = -(y0 + art->size.y);
    return WorldBounds({x0, y0, art->size.x, art->size.y});
}

bool SpriteRenderer::DrawArt(RenderDevice& device, const SpriteArt& art) {
    if (!art.hasArt()) return false;
    if (color.a <= 0) return true;
    Transform::Matrix m = transform().LocalToWorld();
    float x0 = -art.pivot.x * art.size.x, y0 = -art.pivot.y * art.size.y;
    float x1 = x0 + art.size.x, y1 = y0 + art.size.y;
    Vector2 local[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};  // top-left first, clockwise on screen
    Vector2 px[4];
    for (int i = 0; i < 4; ++i) {
        Vector2 q = local[i];
        if (flipX) q.x = -q.x;
        if (flipY) q.y = -q.y;
        px[i] = device.WorldToPixel(m.Apply({q.x, q.y, 0}));
    }
    device.SetStencilWrite(material().stencilWrite());
    device.SetStencilTest(material().stencilTest());
    bool drawn;
    // DrawTiled fills only upright rectangles, so a rotated tiled sprite has its art stretched
    // once over the quad.
    if (art.tile && AxisAligned({px[0], px[1], px[2], px[3]})) {
        // A flip or a negative scale can swap left with right or top with bottom, hence the
        // minimum and the absolute extents.
        float rx0 = std::min(px[0].x, px[1].x), ry0 = std::min(px[0].y, px[3].y);
        Rect r{rx0, ry0, std::fabs(px[1].x - px[0].x), std::fabs(px[3].y - px[0].y)};
        drawn = SpriteDrawing::DrawTiled(device, art, r, device.pixelsPerUnit(), color, animationPhase);
    } else {
        drawn = SpriteDrawing::DrawQuad(device, art, px, color, animationPhase);
    }
    device.SetStencilWrite(0);
    device.SetStencilTest(0);
    return drawn;
}

void SpriteRenderer::Draw(RenderDevice& device) {
    const SpriteArt* art = sprite.art();
    if (!art) return;
    if (DrawArt(device, *art)) return;
    SpriteDrawing::NoteFallback(*art);
    Color fill = Tint(art->color, color);
    // The outline has its own alpha, so it can still show around a fill that is fully transparent.
    if (fill.a <= 0 && !(art->outline && art->outline->a * color.a > 0)) return;
    Transform::Matrix m = transform().LocalToWorld();
    std::vector<Vector2> px = Shape(*art, flipX, flipY);
    for (auto& q : px) q = device.WorldToPixel(m.Apply({q.x, q.y, 0}));

    device.SetStencilWrite(material().stencilWrite());
    device.SetStencilTest(material().stencilTest());
    if (AxisAligned(px)) {
        float x0 = std::min(px[0].x, px[2].x), y0 = std::min(px[0].y, px[2].y);
        device.FillRect({x0, y0, std::fabs(px[2].x - px[0].x), std::fabs(px[2].y - px[0].y)}, fill);
    } else {
        device.FillPolygon(px, fill);
    }
    // Writing stops here so that only the fill marks the stencil. The test stays on until the end,
    // so the outline and label are still masked.
    device.SetStencilWrite(0);
    if (art->outline) {
        Color o = *art->outline;
        o.a *= color.a;
        // At 50 pixels per unit the line is 2 pixels wide; from 100 upwards it stays at 4.
        float width = std::clamp(device.pixelsPerUnit() * 0.04f, 1.f, 4.f);
        device.DrawPolyline(px, true, width, o);
    }
    if (!art->label.empty()) {
        Vector3 c3 = m.Apply({(0.5f - art->pivot.x) * art->size.x, (0.5f - art->pivot.y) * art->size.y, 0});
        // The text is 35% of the sprite's height on screen, at most 18 pixels: 1.5 units at 20
        // pixels per unit gives 10.5.
        float h = std::min(art->size.y * std::fabs(transform().lossyScale().y) * device.pixelsPerUnit() * 0.35f, 18.f);
        // Judged on the tinted fill, so the text turns dark on a light shape and white on a dark
        // one.
        Color text = fill.r * 0.3f + fill.g * 0.59f + fill.b * 0.11f > 0.5f ? Color{0.05f, 0.05f, 0.05f, 1} : Color{1, 1, 1, 1};
        text.a = color.a;
        Labels::Draw(device, art->label, device.WorldToPixel(c3), h, text);
    }
    device.SetStencilTest(0);
}
