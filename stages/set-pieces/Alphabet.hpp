#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

class ArcObstaclePath;
class Obstacle;

// One letter slot of a letter ring: shows one of its 26 letters or its dot, and flies its
// visible part along its two-node arc path.
class Alphabet : public Component {
    VOVIV_COMPONENT(Alphabet, Component)
public:
    static constexpr const char* alphabetChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

    std::vector<Ref<GameObject>> alphabets;  // A to Z
    Ref<GameObject> dot;                     // anything that is not an upper-case letter
    Ref<GameObject> alphabetObject;          // the part that moves
    Ref<Obstacle> obstacle;
    Ref<ArcObstaclePath> path;  // node 0 with its arc node, node 1 the destination
    bool isMoving = false;

    void Fields(Archive& a) override;

    void SetAlphabet(char c);
    void MovingByPath(float delay);
    Routine MovingByPathCo(float delay);
};
