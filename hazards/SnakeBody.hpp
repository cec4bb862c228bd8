#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"

// One trailing segment of a snake.
class SnakeBody : public Component {
    VOVIV_COMPONENT(SnakeBody, Component)
public:
    int positionOffset = 50;  // not used
    Ref<SnakeBody> prevBody;  // the segment ahead, linked at every snake reset

    void Fields(Archive& a) override { a("positionOffset", positionOffset); }
};
