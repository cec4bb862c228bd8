#pragma once
#include <vector>

#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

// The memory gate: one of its variants shows at a time.
class SeaGate : public Component {
    VOVIV_COMPONENT(SeaGate, Component)
public:
    std::vector<Ref<GameObject>> gates;  // one variant a gate of the game

    void Fields(Archive& a) override { a("gates", gates); }

    int type() const { return _type; }
    // Shows the variant at `value` alone; a value outside the list hides them all.
    void SetType(int value);

private:
    int _type = 0;
};
