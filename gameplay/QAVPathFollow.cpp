/*
 * Moves its object along a path in fixed steps while isEnabled is on. Awake has to save the
 * authored Speed before Start calls Reset, which restores it after an arrival has zeroed it.
 */
#include "gameplay/QAVPathFollow.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"

REGISTER_COMPONENT(QAVPathFollow);

void QAVPathFollow::Awake() { initialSpeed = Speed; }

void QAVPathFollow::Start() {
    PathFollower::Start();
    Reset();
}

void QAVPathFollow::Reset() {
    _currentPoint = Path ? Path->GetPathEnumerator() : MovementPath::Enumerator();
    // With no path or an empty one, position, flags and Speed stay as they were.
    if (!_currentPoint.MoveNext() || !_currentPoint.Current()) return;
    transform().SetPosition(_currentPoint.Current()->position());
    isEnabled = false;
    isFinished = false;
    Speed = initialSpeed;
}

void QAVPathFollow::FixedUpdate() {
    Transform* goal = _currentPoint.Current();
    if (!isEnabled || !goal) return;
    const float dt = Time::deltaTime();
    const Vector3 before = transform().position();
    const Vector3 now = StepTowards(before, goal->position(), dt);
    transform().SetPosition(now);
    if ((goal->position() - now).sqrMagnitude() < MaxDistanceToGoal * MaxDistanceToGoal) {
        if (_currentPoint.IsLast()) {
            // Arrival leaves isEnabled on, so this branch can run again on later steps; isFinished
            // limits the message to one until Reset.
            Speed = 0;
            // Flagged first, so a receiver may reset the follower from its handler.
            const bool reported = isFinished;
            isFinished = true;
            if (!reported) SendMessageUpwards("QAVPathFollowFinished");
        } else {
            _currentPoint.MoveNext();
        }
    }
    CurrentSpeed = dt > 0 ? (now - before) / dt : Vector3{};
}
