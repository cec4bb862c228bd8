#pragma once
// A stage-3 level scene loaded for real in a run kind, as the stage-2 tests load theirs.
#include <string>

#include "tests/stages/stage1-3/Stage2LevelTest.hpp"

template <class LevelT>
class Stage3LevelTest : public Stage2LevelTest<LevelT> {
protected:
    using Base = Stage2LevelTest<LevelT>;
    using Base::Frames;
    using Base::kDt;
    using Base::traces;
};
