#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

// A polyline through node transforms, sampled by a ratio of its length. Node positions are read
// at every query; the length is measured once, on creation. Each node index may carry a sound,
// a clip and a message name that a mover fires when it reaches that node.
class ObstaclePath : public Component {
    VOVIV_COMPONENT(ObstaclePath, Component)
public:
    std::vector<TransformRef> nodes;
    std::vector<std::string> SFXs;
    std::vector<AudioClip> SFXClips;
    std::vector<std::string> CallbackFunctions;
    float distance = 0;

    void Fields(Archive& a) override {
        a("nodes", nodes)("SFXs", SFXs)("SFXClips", SFXClips)("CallbackFunctions", CallbackFunctions);
    }
    void Awake() override;

    virtual Vector3 initialPosition() const;
    // The point at `ratio` of the length and the index of the point that starts its segment.
    virtual Vector2 GetPosition(float ratio, int& nodeIndex) const;
    virtual Vector2 GetPosition(float ratio) const;
    void Reset() {}

    // Indices the effect lists below are read by: nodes here, flattened points for an arc.
    virtual int PointCount() const { return static_cast<int>(nodes.size()); }
    // False when there is nothing to sample (no node that exists).
    virtual bool HasPoints() const;
    virtual const std::vector<std::string>& PointSFXs() const { return SFXs; }
    virtual const std::vector<AudioClip>& PointSFXClips() const { return SFXClips; }
    virtual const std::vector<std::string>& PointCallbackFunctions() const { return CallbackFunctions; }

    // Walks the polyline of `count` points, `at(i, p)` giving point i (false: no such point,
    // skipped). Zero-length segments are stepped over, so a duplicate point never divides by 0.
    template <class At>
    static Vector2 Sample(int count, float length, float ratio, At&& at, int& nodeIndex);
    static float Measure(int count, const auto& at);
};

template <class At>
Vector2 ObstaclePath::Sample(int count, float length, float ratio, At&& at, int& nodeIndex) {
    float r = ratio;
    Vector2 prev, p;
    int prevIndex = -1;
    for (int i = 0; i < count; ++i) {
        if (!at(i, p)) continue;
        if (prevIndex >= 0) {
            const float s = Vector2::Distance(prev, p);
            if (s > 0) {
                if (r <= s / length) {
                    nodeIndex = prevIndex;
                    return Vector2::Lerp(prev, p, r * length / s);
                }
                r -= s / length;
            }
        }
        prev = p;
        prevIndex = i;
    }
    nodeIndex = prevIndex < 0 ? 0 : prevIndex;
    return prev;
}

float ObstaclePath::Measure(int count, const auto& at) {
    float sum = 0;
    Vector2 prev, p;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        if (!at(i, p)) continue;
        if (any) sum += Vector2::Distance(prev, p);
        prev = p;
        any = true;
    }
    return sum;
}
