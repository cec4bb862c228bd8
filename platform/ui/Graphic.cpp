/*
 * Gives a UI graphic its rectangle, its canvas and its default drawing. DrawUI fills the quad with
 * a flat colour, while DrawArt draws a sprite's art and falls back to a simple shape with border
 * and label. Both take their colour from drawColor, which combines the graphic's own colour with
 * the state tint that a Button sets.
 */
#include "platform/ui/Graphic.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/render/Labels.hpp"
#include "platform/render/RenderDevice.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SpriteDrawing.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

void Graphic::Awake() { EnsureRectTransform(gameObject()); }

RectTransform* Graphic::rectTransform() const { return EnsureRectTransform(gameObject()); }

Canvas* Graphic::canvas() const {
    Canvas* found = nullptr;
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    // The climb does not stop at the first match, so this is the outermost canvas, or null outside
    // one.
    return found;
}

Color Graphic::drawColor() const {
    return {color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b, color.a * stateTint_.a};
}

void Graphic::DrawUI(RenderDevice& device, const Vector2 corners[4]) { device.FillQuad(corners, drawColor()); }

void Graphic::DrawArt(RenderDevice& device, const Vector2 c[4], const Sprite& sprite) {
    Color tint = drawColor();
    const SpriteArt* art = sprite.art();
    if (!art) {
        device.FillQuad(c, tint);
        return;
    }
    if (tint.a <= 0 && art->hasArt()) return;
    // A false result means the art was not drawn, and the plain shape below takes its place.
    if (SpriteDrawing::DrawQuad(device, *art, c, tint, -1)) return;
    SpriteDrawing::NoteFallback(*art);
    Color col{art->color.r * tint.r, art->color.g * tint.g, art->color.b * tint.b, art->color.a * tint.a};
    auto mid = [](Vector2 a, Vector2 b) { return (a + b) * 0.5f; };
    Vector2 centre = (c[0] + c[2]) * 0.5f;
    std::vector<Vector2> outline;
    switch (art->shape) {
        case SpriteArt::Shape::Rect:
            device.FillQuad(c, col);
            outline = {c[0], c[1], c[2], c[3]};
            break;
        case SpriteArt::Shape::Ellipse: {
            // The quad may be rotated, so size and angle come from its edges: a top edge of (30,
            // 40) is 50 long, giving a half-width of 25 at about 53 degrees.
            Vector2 top = c[1] - c[0], side = c[3] - c[0];
            float deg = std::atan2(top.y, top.x) * Mathf::Rad2Deg;
            device.FillEllipse(centre, {top.magnitude() / 2, side.magnitude() / 2}, deg, col);
            break;
        }
        case SpriteArt::Shape::Triangle:
            outline = {mid(c[0], c[1]), c[2], c[3]};
            device.FillPolygon(outline, col);
            break;
        case SpriteArt::Shape::Diamond:
            outline = {mid(c[0], c[1]), mid(c[1], c[2]), mid(c[2], c[3]), mid(c[3], c[0])};
            device.FillPolygon(outline, col);
            break;
    }
    // The ellipse leaves the list empty and so gets no border. The border keeps its own colour and
    // takes just the tint's alpha.
    if (art->outline && !outline.empty()) {
        Color o = *art->outline;
        device.DrawPolyline(outline, true, 2, {o.r, o.g, o.b, o.a * tint.a});
    }
    if (!art->label.empty()) {
        float h = (c[3] - c[0]).magnitude();
        // The label is 40% of the quad's height, capped at 24: 50 gives 20, while 80 would give 32
        // and is cut to 24.
        Labels::Draw(device, art->label, centre, std::min(h * 0.4f, 24.f), {0, 0, 0, tint.a});
    }
}
