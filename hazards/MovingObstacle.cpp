/*
 * Carries an obstacle's part from standby to finish. Awake settles the destination, spin and start
 * pose, Reset restores standby, and SensorTriggered starts the Moving coroutine, which steps the
 * part in fixed time and ends by setting isFinished and applying the finish look. The start pose
 * has to be taken before the first Reset, since Reset writes it back to the part. Obstacles can be
 * chained in two ways: through isFinished, which others wait for, and through a finish object that
 * is itself a moving obstacle and gets reset along with this one.
 */
#include "hazards/MovingObstacle.hpp"

#include <cmath>

#include "hazards/ObstacleEffects.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/tween/NamedTween.hpp"

REGISTER_COMPONENT(MovingObstacle);

void MovingObstacle::Fields(Archive& a) {
    Obstacle::Fields(a);
    a("delay", delay)("isRotationFollowPath", isRotationFollowPath)(
        "isRotationFollowPathReversed", isRotationFollowPathReversed)("sharpRotation", sharpRotation)(
        "standbyType", standbyType)("standbyOtherObject", standbyOtherObject)("finishType", finishType)(
        "finishOtherObject", finishOtherObject)("destination", destination)("path", path)("speed", speed)(
        "rotationSpeed", rotationSpeed)("rotationDirection", rotationDirection)(
        "rotationSpeedError", rotationSpeedError)("prequisiteFinishedObstacles", prequisiteFinishedObstacles)(
        "shakeStartIntensity", shakeStartIntensity)("shakeStartDuration", shakeStartDuration)(
        "shakeEndIntensity", shakeEndIntensity)("shakeEndDuration", shakeEndDuration)(
        "SFXStartMoving", SFXStartMoving)("SFXStartMovingClip", SFXStartMovingClip)("SFXEndMoving", SFXEndMoving)(
        "SFXEndMovingClip", SFXEndMovingClip)("isAudioTiedObject", isAudioTiedObject)("audioSource", audioSource);
}

GameObject* MovingObstacle::Part() const { return obstacleObject ? obstacleObject->gameObject() : nullptr; }

void MovingObstacle::Awake() {
    // A path takes precedence over a destination, so a path without points stops the motion even
    // when a destination is set.
    if (path && !path->HasPoints()) {
        Debug::LogWarning(Describe() + ": its path has no points, it stays still");
        canMove_ = false;
    } else if (!path && !destination) {
        Debug::LogWarning(Describe() + ": no destination and no path, it stays still");
        canMove_ = false;
    }
    // Copied once, so the target stays put even if the destination object moves later, for
    // instance as a child of the moving part.
    if (!path && destination) destinationPosition = destination->position();
    if (canMove_ && !(speed > 0))
        Debug::LogWarning(Describe() + ": speed " + std::to_string(speed) + " never reaches the end");

    // With rotationSpeed 90 and rotationSpeedError 10 this lies between 80 and 100. The direction
    // then fixes the sign, and a direction of 0 leaves it to chance. The result is kept across
    // resets.
    const float s = rotationSpeed + Random::Range(-rotationSpeedError, rotationSpeedError);
    if (rotationDirection > 0)
        _rotationSpeed = std::fabs(s);
    else if (rotationDirection < 0)
        _rotationSpeed = -std::fabs(s);
    else
        _rotationSpeed = Random::value() < 0.5f ? s : -s;
    TakeStartPose();
}

void MovingObstacle::TakeStartPose() {
    // Called from both Awake and Start; the first call that finds a part wins, so the pose isn't
    // taken a second time.
    if (poseTaken_) return;
    if (!obstacleObject) obstacleObject = GetComponentInChildren<ObstacleObject>();
    GameObject* part = Part();
    if (!part) return;  // children not active yet: the first start takes it
    poseTaken_ = true;
    // On a usable path the part is moved to the path's start, and that becomes the position resets
    // return to. Otherwise it stays where it stands, with z set to 0.
    _initialPosition = path && canMove_ ? Vector2(path->initialPosition()) : Vector2(part->transform().position());
    part->transform().SetPosition(Vector3{_initialPosition.x, _initialPosition.y, 0});
    _initialEulerAngles = part->transform().eulerAngles();
}

void MovingObstacle::Start() {
    TakeStartPose();
    if (auto* part = obstacleObject ? dynamic_cast<Snake*>(obstacleObject.get()) : nullptr) {
        isSnake = true;
        snake = part;
        snake->SetSpeed(speed);
    }
    // Read again so that a rotation applied between Awake and Start is the one restored; Reset
    // below already uses it.
    if (GameObject* part = Part()) _initialEulerAngles = part->transform().eulerAngles();
    Reset();
}

void MovingObstacle::Reset() {
    GameObject* go = gameObject();
    if (!go || go->isDestroyPending()) return;
    // Has to be read before the base Reset clears isTriggered. The canMove_ test matches
    // SensorTriggered, which traces no trigger for an obstacle that can't move.
    const bool moved = (isTriggered && canMove_) || isMoving || isFinished;
    Obstacle::Reset();
    if (moved) ObstacleEffects::TraceReset(*this);

    if (audioSource) audioSource->Stop();
    audioSource = nullptr;
    for (auto& source : audioSources)
        if (source) source->Stop();
    audioSources.clear();
    // Stopped before the pose is restored, or the next step of the motion would carry the part off
    // again.
    StopCoroutine("Moving");
    isMoving = false;
    if (path) path->Reset();

    GameObject* part = Part();
    if (part) part->SetActive(standbyType == StandbyType::Normal);
    if (standbyType == StandbyType::OtherObject && standbyOtherObject) standbyOtherObject->SetActive(true);
    if (finishType == FinishType::OtherObject && finishOtherObject) {
        // A finish object that leads back here (itself, or a ring of them) is reset once.
        if (auto* chained = finishOtherObject->GetComponent<MovingObstacle>(); chained && !chained->resetting_) {
            resetting_ = true;
            chained->Reset();
            resetting_ = false;
        }
        // Comes after the chained reset, which may itself switch the object on.
        finishOtherObject->SetActive(false);
    }
    isFinished = false;
    if (part) {
        // A path-facing turn still under way would carry on past the reset.
        NamedTween::Stop(part);
        part->transform().SetPosition(Vector3{_initialPosition.x, _initialPosition.y, 0});
        part->transform().SetEulerAngles(_initialEulerAngles);
    }
    if (isSnake && snake) {
        snake->Reset();
        snake->SetSpeed(speed);
    }
}

void MovingObstacle::SensorTriggered() {
    // All listed obstacles must have finished first. A trigger that comes too early is dropped
    // rather than remembered, and empty entries don't block.
    for (auto& before : prequisiteFinishedObstacles)
        if (before && !before->isFinished) return;
    if (isTriggered) return;
    Obstacle::SensorTriggered();
    if (!isTriggered) return;  // refused (a narrative run): no motion either
    // By now the base has set isTriggered and notified the listeners, so an obstacle that stays
    // still counts as triggered all the same.
    if (!canMove_) return;
    ObstacleEffects::TraceTriggered(*this);
    StartCoroutine("Moving", Moving());
}

void MovingObstacle::ObjectTouched(VovivCharacter* player) {
    // A part that vanished at its finish does no harm, even if a touch is still reported.
    if (isFinished && finishType == FinishType::Hidden) return;
    Obstacle::ObjectTouched(player);
}

void MovingObstacle::Place(Vector2 p) {
    if (GameObject* part = Part()) part->transform().SetPosition(Vector3{p.x, p.y, 0});
}

void MovingObstacle::Spin(float dt) {
    if (GameObject* part = Part()) part->transform().localEulerAngles += Vector3{0, 0, _rotationSpeed * dt};
}

void MovingObstacle::BlendToFinishAngle(float progress) {
    GameObject* part = Part();
    if (!part || !finishOtherObject) return;
    const float to = finishOtherObject->transform().eulerAngles().z;
    // Blends from the start angle, not the current one, so the result depends on progress alone:
    // from 0 to 90, progress 0.5 gives 45 whatever the number of steps.
    part->transform().SetEulerAngles(Vector3{0, 0, ObstacleEffects::LerpAngle(_initialEulerAngles.z, to, progress)});
}

// The three lists share the node index but may differ in length, so each is checked on its own. A
// node may play both a named sound and a clip; the sources are kept so that Reset can stop them.
void MovingObstacle::FireNodeEffects(int n) {
    if (!path || n < 0) return;
    const auto& names = path->PointSFXs();
    const auto& clips = path->PointSFXClips();
    const auto& messages = path->PointCallbackFunctions();
    if (n < static_cast<int>(names.size()) && !names[n].empty())
        if (AudioSource* s = ObstacleEffects::PlaySound({}, names[n])) audioSources.push_back(s);
    if (n < static_cast<int>(clips.size()) && clips[n])
        if (AudioSource* s = ObstacleEffects::PlaySound(clips[n], {})) audioSources.push_back(s);
    if (n < static_cast<int>(messages.size()) && !messages[n].empty()) SendMessageUpwards(messages[n]);
}

Routine MovingObstacle::Moving() {
    if (delay > 0) co_await WaitForSeconds{delay};
    ObstacleEffects::ShakeCamera(shakeStartIntensity, shakeStartDuration);
    isMoving = true;
    GameObject* part = Part();
    audioSource = ObstacleEffects::PlaySound(SFXStartMovingClip, SFXStartMoving, isAudioTiedObject ? part : nullptr);
    // The standby look is swapped after the delay, so it lasts through the wait.
    if (standbyType != StandbyType::Normal && part) part->SetActive(true);
    if (standbyType == StandbyType::OtherObject && standbyOtherObject) standbyOtherObject->SetActive(false);

    if (path) {
        // T = 0 (a path of length 0) goes to the end at once; speed 0 (T infinite) stays at 0.
        const float T = path->distance > 0 ? path->distance / speed : 0.f;
        float t = 0;
        // Starting at -1 makes node 0 count as a change, so its effects fire on the first step.
        int previous = -1, n = 0;
        do {
            const float dt = Time::fixedDeltaTime();
            // Time advances before the first placement: with T 1 and a step of 0.02, the first
            // ratio is 0.02 and the fiftieth is 1.
            t = std::min(t + dt, T);
            if (T - t < dt * 1e-3f) t = T;  // float steps that sum to T end on it, not a step later
            const float ratio = T > 0 ? t / T : 1.f;
            const Vector2 p = path->GetPosition(ratio, n);
            // The position 0.1 seconds further on gives the facing direction; the cap at T keeps
            // the ratio from passing 1.
            const Vector2 ahead = path->GetPosition(T > 0 ? std::min(t + 0.1f, T) / T : 1.f);
            if (isSnake && snake) {
                snake->AddPosition(p);
                snake->UpdateBodies(dt);
            } else {
                Place(p);
            }
            if (n != previous) {
                FireNodeEffects(n);
                previous = n;
            }
            // Facing the path wins over spinning, and spinning over turning towards the finish
            // object's angle.
            if (isRotationFollowPath) {
                const Vector2 d = ahead - p;
                float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
                if (isRotationFollowPathReversed) angle += 180;
                if (GameObject* turning = Part()) {
                    if (sharpRotation) {
                        turning->transform().SetEulerAngles(Vector3{0, 0, angle});
                    } else {
                        // A new 0.1 second turn starts on each step, so the one still running is
                        // stopped first to keep two from driving the same angle.
                        NamedTween::Stop(turning);
                        NamedTween::RotateTo(turning, {{"rotation", Vector3{0, 0, angle}}, {"time", 0.1f}});
                    }
                }
            } else if (std::fabs(_rotationSpeed) > 0) {
                Spin(dt);
            } else if (finishOtherObject) {
                BlendToFinishAngle(ratio);
            }
            co_await WaitForFixedUpdate{};
        } while (t < T);
        FireNodeEffects(path->PointCount() - 1);
    } else {
        const float L = Vector2::Distance(_initialPosition, destinationPosition);
        if (!(L > 0)) {
            // Already there: the end at once, never 0 / 0.
            Place(destinationPosition);
            if (!(std::fabs(_rotationSpeed) > 0)) BlendToFinishAngle(1);
        } else {
            // For a length of 6 at speed 3, T is 2 seconds; after 1 second k is 0.5 and the part
            // is halfway.
            const float T = L / speed;
            float e = 0;
            do {
                const float dt = Time::fixedDeltaTime();
                e = std::min(e + dt, T);
                if (T - e < dt * 1e-3f) e = T;
                const float k = T > 0 ? e / T : 1.f;
                const Vector2 p = _initialPosition + (destinationPosition - _initialPosition) * k;
                Place(p);
                if (std::fabs(_rotationSpeed) > 0)
                    Spin(dt);
                else if (finishOtherObject)
                    BlendToFinishAngle(1 - Vector2::Distance(p, destinationPosition) / L);
                co_await WaitForFixedUpdate{};
            } while (e < T);
        }
    }

    ObstacleEffects::ShakeCamera(shakeEndIntensity, shakeEndDuration);
    // Looked up afresh, because the earlier pointer was taken before the waits.
    part = Part();
    audioSource = ObstacleEffects::PlaySound(SFXEndMovingClip, SFXEndMoving, isAudioTiedObject ? part : nullptr);
    isMoving = false;
    // From here on, obstacles that list this one as a prerequisite can be triggered.
    isFinished = true;
    ObstacleEffects::ApplyFinish(part, finishType, finishOtherObject.get());
}
