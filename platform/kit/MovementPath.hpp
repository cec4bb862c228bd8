#pragma once
#include <vector>

#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"

// An ordered list of points to travel through.
class MovementPath : public Component {
    VOVIV_COMPONENT(MovementPath, Component)
public:
    std::vector<TransformRef> Points;

    void Fields(Archive& a) override { a("Points", Points); }

    // Walks the points once, in order.
    class Enumerator {
    public:
        Enumerator() = default;
        explicit Enumerator(const MovementPath* path) : path_(path) {}
        // Advances to the next point; false past the last one.
        bool MoveNext();
        Transform* Current() const;
        int Index() const { return index_; }
        bool IsLast() const;

    private:
        Ref<const MovementPath> path_;
        int index_ = -1;
    };
    Enumerator GetPathEnumerator() const { return Enumerator(this); }
};

enum class PathFollowType { MoveTowards = 0, Lerp = 1 };

// Moves its object through a path's points, one physics step at a time.
class PathFollower : public Component {
    VOVIV_COMPONENT(PathFollower, Component)
public:
    PathFollowType Type = PathFollowType::MoveTowards;
    Ref<MovementPath> Path;
    float Speed = 1.f;
    float MaxDistanceToGoal = 0.1f;
    Vector3 CurrentSpeed;  // last step's velocity

    void Fields(Archive& a) override {
        a("Type", Type)("Path", Path)("Speed", Speed)("MaxDistanceToGoal", MaxDistanceToGoal);
    }

    // Logs "Path Cannot be null" without a path; otherwise stands at the first point.
    void Start() override;
    void FixedUpdate() override;

protected:
    // One step towards the current point; returns the new position.
    Vector3 StepTowards(Vector3 from, Vector3 to, float dt) const;
    MovementPath::Enumerator _currentPoint;
};
