#pragma once
#include <vector>

#include "hazards/ObstaclePath.hpp"

class BossZazovoveBorder;

// The fence pieces Zazovove hits on reaching one node of its path.
struct ZazovoveObstacleBorderDestroyed {
    std::vector<Ref<BossZazovoveBorder>> borders;
    void Fields(Archive& a) { a("borders", borders); }
};

// A charge path of Zazovove: an obstacle path whose nodes may also crack fence pieces.
class ZazovoveObstaclePath : public ObstaclePath {
    VOVIV_COMPONENT(ZazovoveObstaclePath, ObstaclePath)
public:
    std::vector<ZazovoveObstacleBorderDestroyed> borders;  // by node index; may be shorter

    void Fields(Archive& a) override {
        ObstaclePath::Fields(a);
        a("borders", borders);
    }
};
