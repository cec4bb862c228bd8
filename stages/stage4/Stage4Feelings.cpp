#include "stages/stage4/Stage4Feelings.hpp"

#include "platform/core/Trace.hpp"
#include "stages/set-pieces/SetPieces.hpp"
#include "stages/stage4/Level4.hpp"

namespace stage4_feelings {
void StartOrbitting(OrbittingFeelings* feelings) {
    if (feelings) feelings->isOrbitting = true;
}
void ToGameMode(OrbittingFeelings*) {}
void ToCutsceneMode(OrbittingFeelings*) {}
void Finish(Level4&, Vector2 at) { Trace::Event("level4_finish").Num("x", at.x).Num("y", at.y); }
}  // namespace stage4_feelings
