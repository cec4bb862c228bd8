#pragma once
// A stage-3 level scene loaded for real in a run kind, as the stage-2 tests load theirs, with
// waits on the trace's cut-scene lines.
#include <string>

#include "tests/stages/stage1-3/Stage2LevelTest.hpp"

template <class LevelT>
class Stage3LevelTest : public Stage2LevelTest<LevelT> {
protected:
    using Base = Stage2LevelTest<LevelT>;
    using Base::Frames;
    using Base::kDt;
    using Base::traces;
    // Frames until the cut-scene `id` reaches `state`, at most `seconds`, tapping B every
    // half second on the way when asked.
    bool Until(const std::string& id, const std::string& state, double seconds, bool tapB) {
        for (int i = 0; i < int(seconds / kDt); ++i) {
            for (auto& t : traces)
                if (t.find("\"id\":\"" + id + "\"") != std::string::npos &&
                    t.find("\"state\":\"" + state + "\"") != std::string::npos)
                    return true;
            if (tapB && i % 30 == 29) Input::TapKey(KeyCode::B);
            Frames(1, kDt);
        }
        return false;
    }
};
