#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

// An obstacle path over fixed world points, with the same queries as ObstaclePath.
class PointObstaclePath : public Component {
    VOVIV_COMPONENT(PointObstaclePath, Component)
public:
    std::vector<Vector2> nodes;
    std::vector<std::string> SFXs;
    std::vector<AudioClip> SFXClips;
    float distance = 0;

    void Fields(Archive& a) override { a("nodes", nodes)("SFXs", SFXs)("SFXClips", SFXClips); }
    void Awake() override { UpdatePath(); }

    virtual Vector3 initialPosition() const;
    virtual Vector2 GetPosition(float ratio, int& nodeIndex) const;
    virtual Vector2 GetPosition(float ratio) const;
    // Re-measures the length (written to the log).
    void UpdatePath();
    void Reset() {}
};
