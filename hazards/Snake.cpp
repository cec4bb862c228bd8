/*
 * Builds a snake to its wanted length and makes its segments follow the path of the head.
 * AddPosition records each head position and heading at the front of two deques, and UpdateBodies
 * then places the segments from those records, so a new position has to be added before the update
 * that should show it. The two deques grow and shrink together, because one index reads both.
 * Reset empties them, and until a position is added again an update hides the whole snake.
 */
#include "hazards/Snake.hpp"

#include <cmath>
#include <string>

#include "hazards/MaskBehaviour.hpp"
#include "hazards/ObstacleBloodSplatBehaviour.hpp"
#include "hazards/SnakeBody.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Template.hpp"

REGISTER_COMPONENT(Snake);

void Snake::SetSpeed(float value) {
    // Written as a negated test so that NaN is refused too.
    if (!(value > 0)) {
        Debug::LogWarning(Describe() + ": speed " + std::to_string(value) + " ignored, a snake needs a positive speed");
        return;
    }
    _speed = value;
    // Speed 5 gives a gap of 8 and speed 10 gives 4. Speed 100 rounds to 0 and is raised to 1, or
    // all segments would read the same entry.
    positionGap = std::max(1, Mathf::RoundToInt(5.f / value * 8.f));
}

void Snake::Awake() {
    // Grow to the wanted length by copying the second segment, the tail staying last.
    if (static_cast<int>(bodies.size()) < bodiesLength) {
        if (bodies.size() < 2 || !bodies[1]) {
            Debug::LogWarning(Describe() + ": a snake needs two segments to grow from, it keeps " +
                              std::to_string(bodies.size()));
        } else {
            GameObject* model = bodies[1]->gameObject();
            while (static_cast<int>(bodies.size()) < bodiesLength) {
                GameObject* copy = Instantiate(model, model->transform().parent());
                SnakeBody* body = copy ? copy->GetComponent<SnakeBody>() : nullptr;
                // A failed copy ends the growth and leaves a shorter snake, with no null entry in
                // the list.
                if (!body) break;
                bodies.insert(bodies.end() - 1, body);
            }
        }
    }
    // Legs stay on segments 1, 4, 7 and so on, and are hidden on those between.
    for (size_t i = 1; i < bodies.size(); ++i) {
        if ((i - 1) % 3 == 0 || !bodies[i]) continue;
        if (Transform* legs = bodies[i]->transform().Find("legs")) legs->gameObject()->SetActive(false);
    }
    std::vector<Ref<MaskBehaviour>> masks;
    for (auto& body : bodies)
        if (body)
            if (auto* mask = body->GetComponentInChildren<MaskBehaviour>(true)) masks.push_back(mask);
    // Runs after the growth, so copies get their own ids as well: with a base of 10, segment 3
    // gets 13. Each splat receives the masks of the whole snake, set before Init.
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (!bodies[i]) continue;
        auto* splat = bodies[i]->GetComponent<ObstacleBloodSplatBehaviour>();
        if (!splat) continue;
        splat->components = masks;
        splat->maskIdOffset = bloodSplatMaskId + static_cast<int>(i);
        splat->Init();
    }
}

void Snake::Reset() {
    for (size_t i = 0; i < bodies.size(); ++i) {
        SnakeBody* body = bodies[i].get();
        if (!body) continue;
        body->prevBody = i > 0 ? bodies[i - 1].get() : nullptr;
        // Staggers the segments in depth, segment 3 at 0.3; UpdateBodies later keeps each one's z.
        body->transform().localPosition = Vector3{0, 0, 0.1f * static_cast<float>(i)};
        body->gameObject()->SetActive(true);  // as authored, until the history hides it
        if (auto* splat = body->GetComponent<ObstacleBloodSplatBehaviour>()) splat->Reset();
    }
    positions.clear();
    angles.clear();
    isFirstUpdate = true;
}

void Snake::AddPosition(Vector2 position) {
    transform().SetPosition(Vector3{position.x, position.y, 0});
    // Taken before the push, while the front is still the previous position. The first position
    // has none before it and gets heading 0.
    const float heading = positions.empty() ? 0.f : AngleTo(positions.front(), position);
    positions.push_front(position);
    angles.push_front(heading);
    // With a gap of 8 and 5 segments the cap is 40, so 39 entries remain after a push; the tail
    // reads entry 32.
    const size_t cap = static_cast<size_t>(positionGap) * bodies.size();
    if (positions.size() >= cap && !positions.empty()) positions.pop_back();
    if (angles.size() >= cap && !angles.empty()) angles.pop_back();
}

void Snake::UpdateBodies(float) {
    for (int i = static_cast<int>(bodies.size()) - 1; i >= 0; --i) {
        SnakeBody* body = bodies[i].get();
        if (!body) continue;
        const size_t at = static_cast<size_t>(i) * static_cast<size_t>(positionGap);
        // Hides a segment the history does not reach yet: with a gap of 8, segment 2 needs entry
        // 16, so it appears once 17 positions are recorded.
        if (at >= positions.size()) {
            body->gameObject()->SetActive(false);
            continue;
        }
        body->gameObject()->SetActive(true);
        Transform& t = body->transform();
        const Vector2 p = positions[at];
        t.SetPosition(Vector3{p.x, p.y, t.position().z});
        t.localEulerAngles = Vector3{0, 0, angles[at]};
    }
    isFirstUpdate = false;
}

// Signed angle in degrees from the x axis: straight down gives acos(0) = 90, turned to -90 as the
// target is lower. Coinciding points give 0, which avoids dividing by zero.
float Snake::AngleTo(Vector2 pos, Vector2 target) {
    const Vector2 d = target - pos;
    const float m = d.magnitude();
    if (m < 1e-15f) return 0;
    // The clamp keeps a rounding error just past 1 from making acos return NaN.
    const float unsignedAngle = std::acos(Mathf::Clamp(d.x / m, -1.f, 1.f)) * Mathf::Rad2Deg;
    return target.y >= pos.y ? unsignedAngle : -unsignedAngle;
}
