#pragma once
#include <string>
#include <vector>

#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

class Animator;
class GameObject;

// One row of a hazard timetable: the beat a wave arrives on and its five-lane pattern, where
// any character but a blank is a hazard in that lane.
struct VectorFloatString {
    float x = 0;
    std::string y;

    VectorFloatString() = default;
    VectorFloatString(float x_, std::string y_) : x(x_), y(std::move(y_)) {}

    static constexpr int kLanes = 5;
    // The lanes (0 to 4) that the pattern fills, in order.
    std::vector<int> Lanes() const;
};

// A falling tear; the level places it from the song time it arrives at.
class TearDrop : public Component {
    VOVIV_COMPONENT(TearDrop, Component)
public:
    Vector2 speed;
    Vector2 position;
    float time = 0;
    Ref<Animator> animator;  // "isDissolved"

    void Fields(Archive& a) override { a("animator", animator); }
    void Init(Vector2 speed_);
    void Dissolve();
};

// One lane's piece of wire with its end caps; the level places it from its song time.
class Wire : public Component {
    VOVIV_COMPONENT(Wire, Component)
public:
    Vector2 speed;
    Vector2 position;
    float time = 0;
    Ref<GameObject> topPart, botPart;
    std::vector<Ref<Animator>> animators;  // each with "isDissolved"

    void Fields(Archive& a) override { a("topPart", topPart)("botPart", botPart)("animators", animators); }
    void Init(Vector2 speed_);
    void Dissolve();
};
