/*
 * Moves an object from point to point along a path. The follower's enumerator is a cursor into the
 * path's live list: each physics step moves towards its current point and advances it once near
 * enough. Start has to set the cursor first, since a default one has no path and FixedUpdate then
 * does nothing.
 */
#include "platform/kit/MovementPath.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"

REGISTER_COMPONENT(MovementPath);
REGISTER_COMPONENT(PathFollower);

bool MovementPath::Enumerator::MoveNext() {
    const MovementPath* p = path_.get();
    if (!p || index_ + 1 >= static_cast<int>(p->Points.size())) {
        // Parks the index past the end, so Current gives null from then on: three points give 0,
        // 1, 2, then 3.
        index_ = p ? static_cast<int>(p->Points.size()) : 0;
        return false;
    }
    ++index_;
    return true;
}

Transform* MovementPath::Enumerator::Current() const {
    const MovementPath* p = path_.get();
    if (!p || index_ < 0 || index_ >= static_cast<int>(p->Points.size())) return nullptr;
    return p->Points[index_].get();
}

bool MovementPath::Enumerator::IsLast() const {
    const MovementPath* p = path_.get();
    return p && index_ == static_cast<int>(p->Points.size()) - 1;
}

void PathFollower::Start() {
    if (!Path) {
        Debug::LogError("Path Cannot be null");
        return;
    }
    _currentPoint = Path->GetPathEnumerator();
    _currentPoint.MoveNext();
    if (Transform* first = _currentPoint.Current()) transform().SetPosition(first->position());
}

Vector3 PathFollower::StepTowards(Vector3 from, Vector3 to, float dt) const {
    if (Type == PathFollowType::Lerp) return Vector3::Lerp(from, to, dt * Speed);
    Vector3 d = to - from;
    float dist = d.magnitude(), step = dt * Speed;
    // The last step lands on the goal instead of passing it: 0.05 away with a step of 0.1 returns
    // the goal itself.
    return dist <= step || dist <= 0 ? to : from + d * (step / dist);
}

void PathFollower::FixedUpdate() {
    Transform* goal = _currentPoint.Current();
    if (!goal) return;
    const float dt = Time::deltaTime();
    Vector3 before = transform().position();
    Vector3 now = StepTowards(before, goal->position(), dt);
    transform().SetPosition(now);
    // The last point is kept as the goal, so the object settles there.
    if ((goal->position() - now).sqrMagnitude() < MaxDistanceToGoal * MaxDistanceToGoal && !_currentPoint.IsLast())
        _currentPoint.MoveNext();
    CurrentSpeed = dt > 0 ? (now - before) / dt : Vector3{};
}
