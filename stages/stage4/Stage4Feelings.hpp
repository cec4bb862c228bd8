#pragma once
// What the song levels ask of the orbiting feelings and of the stage's finish.
#include "platform/core/Math.hpp"

class Level4;
class OrbittingFeelings;

namespace stage4_feelings {
void StartOrbitting(OrbittingFeelings* feelings);
void ToGameMode(OrbittingFeelings* feelings);
void ToCutsceneMode(OrbittingFeelings* feelings);
// The stage's finish toward `at`.
void Finish(Level4& level, Vector2 at);
}  // namespace stage4_feelings
