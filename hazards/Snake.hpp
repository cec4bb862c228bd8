#pragma once
#include <deque>
#include <vector>

#include "hazards/ObstacleBloodSplatBehaviour.hpp"
#include "hazards/ObstacleObject.hpp"
#include "platform/core/Math.hpp"

#include "hazards/SnakeBody.hpp"

// A collider part made of a head and trailing segments. The head's positions and headings are
// kept, newest first; segment i replays the entry i x positionGap, so the segments trail the
// head at a distance set by the speed.
class Snake : public ObstacleObject {
    VOVIV_COMPONENT(Snake, ObstacleObject)
public:
    int bodiesLength = 0;
    int bloodSplatMaskId = 0;
    float _speed = 5;
    int positionGap = 8;
    std::vector<Ref<SnakeBody>> bodies;  // the first follows the head, the tail is last
    bool isFirstUpdate = false;
    std::deque<Vector2> positions;
    std::deque<float> angles;

    void Fields(Archive& a) override {
        ObstacleObject::Fields(a);
        a("bloodSplat", bloodSplat)("bodiesLength", bodiesLength)("bloodSplatMaskId", bloodSplatMaskId)(
            "_speed", _speed)("positionGap", positionGap)("bodies", bodies);
    }

    float speed() const { return _speed; }
    // Sets the gap to the nearest integer (halves to even) to 40 / speed, at least 1; a speed
    // of 0 or less is refused.
    void SetSpeed(float value);

    void Awake() override;
    void Start() override { Reset(); }
    void AddPosition(Vector2 position);
    void UpdateBodies(float deltaTime);
    void Reset();
    static float AngleTo(Vector2 pos, Vector2 target);
};
