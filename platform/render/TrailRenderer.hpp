#pragma once
#include <vector>

#include "platform/render/Renderer.hpp"

// A ribbon behind a moving object: the points it passed in the last `time` seconds, narrowing
// from startWidth to endWidth and fading from startColor to endColor.
class TrailRenderer : public Renderer {
    VOVIV_COMPONENT(TrailRenderer, Renderer)
public:
    float time = 0.5f;
    float startWidth = 0.2f;
    float endWidth = 0;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    Bounds bounds() const override;
    void OnEnable() override;
    void LateUpdate() override;
    void Fields(Archive& a) override {
        Super::Fields(a);
        a("time", time)("startWidth", startWidth)("endWidth", endWidth)("startColor", startColor)("endColor", endColor)(
            "minVertexDistance", minVertexDistance)("emitting", emitting);
    }

protected:
    void Draw(RenderDevice& device) override;

private:
    struct Point {
        Vector2 position;
        double born;
    };
    std::vector<Point> points_;  // oldest first
};
