#pragma once
#include <vector>

#include "stages/stage4/Level4.hpp"

// The first flight from the death circle: once the boy takes the first token the song starts
// and the circle travels the path built from its beats, winking at every node. The level's
// checkpoints are path nodes: the circle passing one makes it the restart point, and a
// restart resumes the song at that node's beat with the boy placed on it.
class Level4b : public Level4 {
    VOVIV_COMPONENT(Level4b, Level4)
public:
    std::vector<int> checkPointIndexes;          // path nodes, ascending
    std::vector<int> checkPointGoldfishIndexes;  // the extra ones of goldfish runs
    int checkPointIndex = 0;                     // into checkPointIndexes; kept across respawns

    static void DeclareMessages(MessageBinder<Level4b>& m) { m("TokenTouched", &Level4b::TokenTouched); }

    void Start() override;
    void Reset() override;
    void KillPlayer() override;
    void TokenTouched(FeelingToken* token);
    void DoPhaseDeathCircle();

    // The checkpoint bookkeeping for the circle on segment `n`; true when the checkpoint moved.
    bool PassNode(int n);

private:
    Routine DeathCircleMovingCo(int pathIndex);
};
