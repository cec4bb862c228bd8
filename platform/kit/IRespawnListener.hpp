#pragma once

class CheckPointBase;
class CharacterBehaviour;

// A scene object that returns to its starting state whenever the player spawns at a
// checkpoint it is registered with.
class IRespawnListener {
public:
    virtual ~IRespawnListener() = default;
    virtual void onPlayerRespawnInThisCheckpoint(CheckPointBase* checkpoint, CharacterBehaviour* player) = 0;
};
