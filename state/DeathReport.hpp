#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.hpp"

class LevelData;
class ObstacleData;

// One death of the player, as the level runtime tells it to the owners of what a death
// changes: the run's counters, journal and save (state/), the death screen and the HUD
// (screens/), and the edition's aid (edition/). The level runtime keeps its own share (the
// body, the camera, the clocks) and sends the report at each step that is another owner's;
// at every step the owners take it in the fixed order of `Owner`.
struct DeathReport {
    // What follows the death; the run decides it once it has counted the death.
    enum class Outcome { Undecided, RealityRunEnds, NarrativeRestart, DeathScreen, Restart };

    // The steps of a death that others own, in the order they come.
    enum class Step {
        Died,         // the body lies: the run counts the death and decides what follows
        RunEnds,      // a reality run ends on it: the run keeps its record
        RunEndFades,  // that run's ending starts to fade: the HUD goes
        NoLivesLeft,  // the death screen opens
        Restarting,   // the restart that follows, before the respawn: the level's aid
        Respawned,    // the player is back: the death screen goes
    };

    // Who takes the report, in this order.
    enum class Owner { Run, Screens, Edition, Count };
    using Receiver = std::function<void(DeathReport&)>;

    std::string obstacle;                          // the killing obstacle's object name, "" none
    std::shared_ptr<ObstacleData> obstacleRecord;  // its journal entry, may be absent
    bool obstacleCounts = false;                   // it counts towards the journal and the total
    std::shared_ptr<LevelData> level;              // the level's record, may be absent
    std::string scene;
    Vector3 position;         // where the player died
    bool narrative = false;   // a death that counts nothing and leaves no body
    bool realityRun = false;

    Step step = Step::Died;
    bool counted = false;  // the run counted it towards the obstacle and the total
    Outcome outcome = Outcome::Undecided;

    // Hands the report to every owner at `next`.
    void Send(Step next);

    // An owner takes the reports from now on, in its place of the order; gives the receiver
    // it replaces (tests put it back).
    static Receiver Receive(Owner owner, Receiver receiver);
};
