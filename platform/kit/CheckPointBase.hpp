#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/kit/IRespawnListener.hpp"

class CharacterBehaviour;

// A place where the player spawns, with the respawn listeners to reset when it does.
class CheckPointBase : public Component {
    VOVIV_COMPONENT(CheckPointBase, Component)
public:
    // The listener list starts empty with the checkpoint.
    void Awake() override {}

    virtual void PlayerHitCheckPoint() {}
    virtual Routine PlayerHitCheckPointCo(int bonus);
    virtual void PlayerLeftCheckPoint() {}
    // Respawns the player here, then resets every registered listener in registration order.
    virtual void SpawnPlayer(CharacterBehaviour* player);
    // Appends; a listener registered twice is reset twice.
    virtual void AssignObjectToCheckPoint(IRespawnListener* listener);

    size_t ListenerCount() const { return _listeners.size(); }

protected:
    struct Listener {
        IRespawnListener* listener = nullptr;
        std::weak_ptr<int> life;  // the listener's object, when it is one
        bool tracked = false;
        IRespawnListener* get() const { return !tracked || !life.expired() ? listener : nullptr; }
    };
    std::vector<Listener> _listeners;
};
