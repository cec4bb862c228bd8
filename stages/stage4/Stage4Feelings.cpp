/*
 * Passes the song levels' requests on to the orbiting feelings, ignoring a null pointer, and to
 * the level's finish, which is traced before its animation starts.
 */
#include "stages/stage4/Stage4Feelings.hpp"

#include "platform/core/Trace.hpp"
#include "stages/set-pieces/SetPieces.hpp"
#include "stages/stage4/Level4.hpp"

namespace stage4_feelings {
void StartOrbitting(OrbittingFeelings* feelings) {
    if (feelings) feelings->StartOrbitting();
}
void ToGameMode(OrbittingFeelings* feelings) {
    if (feelings) feelings->ToGameMode();
}
void ToCutsceneMode(OrbittingFeelings* feelings) {
    if (feelings) feelings->ToCutsceneMode();
}
void Finish(Level4& level, Vector2 at) {
    Trace::Event("level4_finish").Num("x", at.x).Num("y", at.y);
    level.DoFinishAnimation(at);
}
}  // namespace stage4_feelings
