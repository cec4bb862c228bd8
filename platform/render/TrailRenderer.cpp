/*
 * Keeps a list of timed positions that LateUpdate trims and extends, and draws it as a row of
 * separate quads. Points are added only at the back, so the front is the oldest, and Draw relies
 * on that order for its taper and fade.
 */
#include "platform/render/TrailRenderer.hpp"

#include <algorithm>

#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"

REGISTER_COMPONENT(TrailRenderer);

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // Otherwise the ribbon could stretch from where the object was disabled to where it reappears.
    Clear();
}

void TrailRenderer::LateUpdate() {
    double now = Time::time();
    points_.erase(std::remove_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.born > time; }),
                  points_.end());
    // Old points are dropped before this test, so a trail that stops emitting still shortens with
    // age.
    if (!emitting) return;
    Vector2 here = transform().position();
    if (points_.empty() || Vector2::Distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now});
}

Bounds TrailRenderer::bounds() const {
    if (points_.empty()) return Renderer::bounds();
    Bounds b(points_[0].position, {});
    for (auto& p : points_) b.Encapsulate(p.position);
    return b;
}

void TrailRenderer::Draw(RenderDevice& device) {
    if (points_.empty()) return;
    std::vector<Vector2> path;
    for (auto& p : points_) path.push_back(p.position);
    Vector2 head = transform().position();
    // Joins the ribbon to the object between stored points. A path of one point draws nothing,
    // which also keeps n - 1 from being a zero divisor.
    if (path.back() != head) path.push_back(head);
    const float ppu = device.pixelsPerUnit();
    const size_t n = path.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        // 0 at the head, 1 at the tail.
        float t = 1.f - static_cast<float>(i + 1) / static_cast<float>(n - 1);
        float w = Mathf::Lerp(startWidth, endWidth, t) * ppu / 2;
        Color c = Color::Lerp(startColor, endColor, t);
        Vector2 a = device.WorldToPixel(path[i]), b = device.WorldToPixel(path[i + 1]);
        Vector2 d = (b - a).normalized();
        if (d == Vector2{}) continue;
        // Half a pixel to each side at least, so a thin tail stays one pixel wide.
        Vector2 nrm{-d.y * std::max(w, 0.5f), d.x * std::max(w, 0.5f)};
        Vector2 q[4] = {a + nrm, b + nrm, b - nrm, a - nrm};
        device.FillQuad(q, c);
    }
}
