// The level replays under tests/replays, played on the real binary: each one takes its level from
// the first spawn to its hand-over, and the run stops at the hand-over's loading scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/ReplayRun.hpp"
#include "tests/support/RunTrace.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using Json = nlohmann::json;
using Events = std::vector<Json>;
using Names = std::vector<std::string>;

constexpr int kAnyCheckpoint = -100;

struct Replay {
    std::string name;  // the test's
    std::string scene, input, mode;
    int frames;
    std::string untilScene;
    std::string next;  // the one scene request
    int deaths;
    int respawnCheckpoint = kAnyCheckpoint;  // where each respawn puts the boy
    std::optional<Names> started;            // cut-scenes, in this order
    std::optional<Names> completed;          // played through with B (a speed run skips them)
    std::string language = "";               // the default one when empty
    std::string memo = "";                   // unlocked in the save the loading scene writes
    std::function<void(const Events&)> check = nullptr;  // what else the level shows
    int finishes = 1;  // level_finished lines: none in a narrative run, which leaves by its prompt
};

void PrintTo(const Replay& r, std::ostream* os) { *os << r.name; }

// A level's replay played on the binary in a folder of the test's own.
class ReplayFolder : public ::testing::Test {
protected:
    Events Play(const Replay& r, const std::string& args) {
        replay::Result run = replay::Run(dir.path(), replay::Path(r.input),
                                         "--scene " + r.scene + " --mode " + r.mode +
                                             (r.language.empty() ? "" : " --language " + r.language) + args);
        EXPECT_TRUE(run.ok) << r.input;
        return run.events;
    }
    // Played again in save slot 0, on through the loading scene (loaded at `loadingFrame`) and its save.
    Json SlotAfterTheLoadingSave(const Replay& r, int64_t loadingFrame) {
        Play(r, " --slot 0 --frames " + std::to_string(loadingFrame + 170));
        return replay::ReadSlot(dir.path());
    }
    TempDir dir;
};

class LevelReplay : public ReplayFolder, public ::testing::WithParamInterface<Replay> {};

TEST_P(LevelReplay, PlaysFromTheFirstSpawnToTheHandOver) {
    const Replay& r = GetParam();
    const Events events = Play(r, " --frames " + std::to_string(r.frames) + " --until-scene " + r.untilScene);
    if (r.respawnCheckpoint != kAnyCheckpoint) {
        for (const Json& e : replay::Of(events, "respawn")) EXPECT_EQ(e["checkpoint"], r.respawnCheckpoint);
    }
    Names requests, started, completed;
    for (const Json& e : replay::Of(events, "scene_request")) requests.push_back(e["next"]);
    for (const Json& e : replay::Of(events, "cutscene", {{"state", "started"}})) started.push_back(e["id"]);
    for (const Json& e : replay::Of(events, "cutscene", {{"state", "completed"}})) completed.push_back(e["id"]);
    EXPECT_EQ(replay::Count(events, "death"), r.deaths);
    EXPECT_EQ(replay::Count(events, "level_finished"), r.finishes) << "level_finished in the trace";
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], r.next);
    if (r.started) {
        EXPECT_EQ(started, *r.started);
    }
    if (r.completed) {
        EXPECT_EQ(completed, *r.completed);
    }
    if (r.check) r.check(events);
    if (r.memo.empty()) return;
    // again in a save slot, on through the loading scene's save
    const int64_t loadingFrame = replay::LoadFrame(events, r.untilScene);
    ASSERT_GT(loadingFrame, 0);
    const Json slot = SlotAfterTheLoadingSave(r, loadingFrame);
    ASSERT_TRUE(slot.is_object());
    EXPECT_TRUE(replay::Unlocked(slot, "memos", r.memo)) << r.memo;
}

// The boy gets up off the street once per scene load: the first life's monologue waits for the
// get-up, the life after the death at the first checkpoint starts with it at once.
void GetsUpOnlyOnce(const Events& events) {
    std::vector<double> spawns, monologues;
    for (const Json& e : events) {
        if (e["event"] == "spawn" || e["event"] == "respawn") spawns.push_back(e["time"]);
        if (e["event"] == "monologue" && e["key"] == "level1c1") monologues.push_back(e["time"]);
    }
    ASSERT_EQ(spawns.size(), 2u);
    ASSERT_EQ(monologues.size(), 2u);
    EXPECT_GT(monologues[0] - spawns[0], 3.9) << "after the get-up";
    EXPECT_LT(monologues[1] - spawns[1], 0.2) << "no second get-up";
}

// The stage-1 boss's states and the level's milestones, in order.
std::function<void(const Events&)> BossMilestones(Names want) {
    return [want](const Events& events) {
        Names out;
        for (const Json& e : events) {
            const std::string ev = e["event"];
            if (ev == "boss") {
                std::string s = e["state"];
                if (s == "mirror") continue;
                if (e.contains("round")) s += std::to_string(int(e["round"]));
                if (s.rfind("crash", 0) == 0) s += "@" + std::to_string(int(std::lround(double(e["bar"]) * 1000)));
                out.push_back(s);
            } else if (ev == "death" || ev == "celebration" || ev == "level_finished") {
                out.push_back(ev);
            } else if (ev == "memo") {
                out.push_back("memo " + std::string(e["id"]));
            } else if (ev == "scene_request") {
                out.push_back("next " + std::string(e["next"]));
            }
        }
        EXPECT_EQ(out, want);
    };
}

// The re-entry speaks with the boss's voice; each new round is reported once.
void BossReentryVoice(const Events& events) {
    int intro = 0, reports = 0;
    for (const Json& e : events) {
        if (e["event"] == "sfx" && e.value("clip", "") == "vo_boss_intro") ++intro;
        if (e["event"] == "sfx" && e.value("name", "") == "sfx_checkpoint") ++reports;
    }
    EXPECT_EQ(intro, 1);
    EXPECT_EQ(reports, 1 + 2 + 1) << "the arena checkpoint, rounds 1 and 2, the checkpoint after the arena";
}

// Every ride is in the trace; every spawn puts the glider back on its first point.
std::function<void(const Events&)> GliderRides(int rides, int deaths) {
    return [rides, deaths](const Events& events) {
        int seen = 0, arrivals = 0;
        std::vector<double> resets;
        for (const Json& e : events) {
            if (e["event"] == "level_message" && e["name"] == "GliderTriggered") ++seen;
            if (e["event"] == "level_message" && e["name"] == "QAVPathFollowFinished") ++arrivals;
            if (e["event"] == "glider" && e["state"] == "reset") resets.push_back(e["x"]);
        }
        EXPECT_EQ(seen, rides);
        if (!rides) return;
        EXPECT_EQ(arrivals, 1) << "one arrival, after the last ride";
        ASSERT_EQ(resets.size(), size_t(1 + deaths));
        for (double x : resets) EXPECT_DOUBLE_EQ(x, resets[0]);
    };
}

// The twin snakes' waves over every life, one bridge left after the last, the gates in order;
// a death is by the fires of wave 2. The mummy's scene ends as `mummyEnds` says (a speed run skips it).
std::function<void(const Events&)> SnakeWaves(std::vector<int> want, std::string mummyEnds = "completed") {
    return [want, mummyEnds](const Events& events) {
        std::vector<int> waves;
        Names order, bridgesLeft;
        for (const Json& e : events) {
            const std::string ev = e["event"];
            if (ev == "death") { EXPECT_EQ(e["record"], "fire1") << "killed by the fires of wave 2"; }
            if (ev == "boss_wave") {
                waves.push_back(e["wave"]);
                bridgesLeft.push_back(e["bridges"]);
            }
            if (ev == "gate" && e["open"] == true) order.push_back(e["name"]);
            if (ev == "cutscene" && e["state"] == mummyEnds) order.push_back(e["id"]);
        }
        EXPECT_EQ(waves, want);
        ASSERT_GE(bridgesLeft.size(), 4u);
        EXPECT_EQ(bridgesLeft.back(), "5") << "one bridge is left standing after the last wave";
        EXPECT_EQ(order, (Names{"gateLeft", "level2d_mummy", "secretGate"}));
    };
}

// Vigil's rounds over every life, in order, each with its health; the platform sessions and
// the hits the flights report; a death is by the pit under the arena.
std::function<void(const Events&)> VigilRounds(Names want) {
    return [want](const Events& events) {
        Names out;
        std::vector<int> steps;
        int hits = 0;
        double bar = -1;
        for (const Json& e : events) {
            const std::string ev = e["event"];
            if (ev == "boss" && e.contains("hp")) {
                const std::string s = e["state"];
                if (s == "attack" || s == "won")
                    out.push_back(s + std::to_string(int(e["round"])) + "@" + std::to_string(int(e["hp"])));
                else if (s == "round" || s == "title" || s == "defeat")
                    out.push_back(s + std::to_string(int(e["round"])));
            } else if (ev == "death") {
                EXPECT_EQ(e["record"], "pit1") << "a fall into the arena's pit";
                out.push_back(ev);
            } else if (ev == "vigil_pattern") {
                steps.push_back(int(e["round"]) * 10 + int(e["step"]));
            } else if (ev == "vigil_damaged") {
                ++hits;
                bar = e["bar"];
            } else if (ev == "level_finished") {
                out.push_back(ev);
            }
        }
        EXPECT_EQ(out, want);
        EXPECT_DOUBLE_EQ(bar, 0) << "the bar empties with the last hit";
        EXPECT_GE(hits, 15);
        // round 1's session whole in the first life, round 2's whole in the last
        ASSERT_GE(steps.size(), 11u);
        EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 4), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(std::vector<int>(steps.end() - 7, steps.end()), (std::vector<int>{10, 11, 12, 13, 14, 15, 16}));
    };
}


// The stage-3 giant's attacks, in the order they started over every life; each volley comes from
// the pool, and when the battle ends none is left out of it.
std::function<void(const Events&)> DidodezaPhases(std::vector<int> want) {
    return [want](const Events& events) {
        std::vector<int> phases;
        int volleys = 0, titles = 0;
        bool ended = false;
        for (const Json& e : events) {
            const std::string ev = e["event"];
            if (ev == "boss_phase" && e["state"] == "started") phases.push_back(e["phase"]);
            if (ev == "boss" && e["state"] == "title") ++titles;
            if (ev == "projectiles" && e["state"] == "volley") {
                ++volleys;
                EXPECT_GE(int(e["live"]), 12) << "a volley of twelve is out";
            }
            if (ev == "projectiles" && e["state"] == "battle_end") {
                EXPECT_EQ(e["live"], 0) << "every projectile is back in the pool";
                ended = true;
            }
        }
        EXPECT_EQ(phases, want);
        EXPECT_EQ(titles, 1) << "the title card once a scene load";
        EXPECT_GT(volleys, 0);
        EXPECT_TRUE(ended);
    };
}

const Names kLevel3gScenes = {"level3g_jite", "level3g_didodeza", "level3g_didodezaend"};

const Names kLevel1aScenes = {"level1a_doublejump", "level1a_doublejump2", "level1a_zombro"};
const Names kLevel1cScenes = {"level1c_zombro"};
// The potong tree rockets away once whatever the deaths, freezing the boy for its flight.
std::function<void(const Events&)> RocketTree(bool withReaper) {
    return [withReaper](const Events& events) {
        int launches = 0, confused = 0, reapers = 0;
        for (const Json& e : events) {
            if (e["event"] == "sfx" && e.value("clip", "") == "sfx_s3b_rocket_tree") ++launches;
            if (e["event"] == "monologue" && e["key"] == "mark_confused") ++confused;
            if (e["event"] == "reaper" && e["state"] == "shown") ++reapers;
        }
        EXPECT_EQ(launches, 1);
        EXPECT_EQ(confused, 1) << "after the flight";
        EXPECT_EQ(reapers, withReaper ? 1 : 0);
    };
}

// Every glider of the level finishes one ride more than it starts again after a death, and
// each start comes before its finish.
std::function<void(const Events&)> Gliders(int gliders, int finishes) {
    return [gliders, finishes](const Events& events) {
        std::vector<std::string> started, finished;
        for (const Json& e : events) {
            if (e["event"] != "glider" || !e.contains("object")) continue;
            (e["state"] == "started" ? started : finished).push_back(e["object"]);
        }
        EXPECT_EQ(int(finished.size()), finishes);
        std::vector<std::string> distinct = finished;
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        EXPECT_EQ(int(distinct.size()), gliders) << "each glider reaches its path's end";
        EXPECT_GE(started.size(), finished.size());
    };
}

// The level finishes, or in a narrative run prompts, `seconds` after its spawn, to the frame.
std::function<void(const Events&)> HandsOverAfter(double seconds) {
    return [seconds](const Events& events) {
        // by frames: the finish line's "time" is the level's own clock
        int64_t spawn = -1, finished = -1;
        for (const Json& e : events) {
            if (e["event"] == "spawn" && spawn < 0) spawn = e["frame"];
            const bool prompt = e["event"] == "screen" && e["name"] == "HeiyeGa" && e["state"] == "shown";
            if ((e["event"] == "level_finished" || prompt) && finished < 0) finished = e["frame"];
        }
        ASSERT_GE(spawn, 0);
        EXPECT_NEAR(double(finished - spawn) / 60, seconds, 1.5 / 60);
    };
}

const Names kNone = {};
const Names kVigilScenes = {"level3d_vigil1", "level3d_vigil2", "level3d_vigil3", "level3d_vigilend"};
const Names kLevel3aScenes = {"level3a_jite", "level3a_jite2"};
const Names kLevel3bScenes = {"level3b_grimA", "level3b_grimB"};
const Names kLevel3eScenes = {"level3e_grim1", "level3e_grim2"};
const Names kLevel3fScenes = {"level3f_jite", "level3f_jite2"};
const Names kLevel5bScenes = {"level5b_grim"};
const Names kLevel5cScenes = {"level5c_grim0", "level5c_grim1"};
const Names kLevel5fScenes = {"level5f_grim"};

// 5a's memo comes once, with the opening's notification.
void RageMemoOnce(const Events& events) {
    int memos = 0;
    for (const Json& e : events)
        if (e["event"] == "growl" && e["kind"] == "memo" && e["id"] == "level5a") ++memos;
    EXPECT_EQ(memos, 1) << "the opening's memo, with its notification";
}

// The monologue lines of 5b, each once a monologue played.
std::function<void(const Events&)> Monologues(int lines) {
    return [lines](const Events& events) {
        int n = 0;
        for (const Json& e : events)
            if (e["event"] == "monologue" && std::string(e["key"]).rfind("level5b_rave", 0) == 0) ++n;
        EXPECT_EQ(n, lines);
    };
}

// A memo the run must leave locked: no notification of it.
std::function<void(const Events&)> NoMemo(std::string id) {
    return [id](const Events& events) {
        for (const Json& e : events) EXPECT_FALSE(e["event"] == "memo" && e.value("id", "") == id) << id;
        for (const Json& e : events)
            EXPECT_FALSE(e["event"] == "growl" && e.value("kind", "") == "memo" && e.value("id", "") == id) << id;
    };
}
const Names kLevel3cScenes = {"level3c_jite1", "level3c_jite2", "level3c_jite3", "level3c_jite4"};

// The boulder rolls once a life from its run on; after a respawn at the run's checkpoint it
// starts again one physics step later, and it reaches the gap once, in the last life (the
// watch of an earlier life, never stopped, sees that same arrival).
std::function<void(const Events&)> BoulderRuns(int runs) {
    return [runs](const Events& events) {
        int rolls = 0, respawnFrame = -1;
        std::set<int> finished;
        for (const Json& e : events) {
            if (e["event"] == "respawn") respawnFrame = e["frame"];
            if (e["event"] != "boulder") continue;
            if (e["state"] == "finished") finished.insert(int(e["frame"]));
            if (e["state"] != "rolling") continue;
            ++rolls;
            if (rolls > 1) { EXPECT_LE(int(e["frame"]) - respawnFrame, 2) << "the boulder restarts with the respawn"; }
        }
        EXPECT_EQ(rolls, runs);
        EXPECT_EQ(finished.size(), 1u);
    };
}

const Names kLevel3hScenes = {"level3h_grim1", "level3h_grim2", "level3h_grim3"};

// The cloud walk's song starts once, at the monumental stretch, and hands over to its loop.
void TheSongOnce(const Events& events) {
    int song = 0;
    for (const Json& e : events)
        if (e["event"] == "music" && e["clip"] == "song_s3h_clouds") ++song;
    EXPECT_EQ(song, 1);
}

// The feelings' introduction: the opening, each feeling's lap in the orbit's order, the finale.
void FeelingsOneByOne(const Events& events) {
    Names phases;
    for (const Json& e : events)
        if (e["event"] == "level4a")
            phases.push_back(std::string(e["phase"]) + (e.contains("index") ? std::to_string(int(e["index"])) : ""));
    EXPECT_EQ(phases, (Names{"opening", "feeling0", "feeling1", "feeling2", "finale"}));
}

// The circle's path run: each life's start node and the song's beat there, the checkpoints the
// circle passes (the goldfish ones too in goldfish runs) and the finish.
std::function<void(const Events&)> CirclePath(Names want) {
    return [want](const Events& events) {
        Names out;
        for (const Json& e : events) {
            if (e["event"] == "level4b" && e["phase"] == "circle")
                out.push_back("circle@" + std::to_string(int(e["node"])) + " beat " + std::to_string(int(e["beat"])));
            if (e["event"] == "level4b" && e["phase"] == "finish") out.push_back("finish");
            if (e["event"] == "path_checkpoint")
                out.push_back(std::to_string(int(e["node"])) + (e["goldfish"] == true ? "g" : ""));
            if (e["event"] == "death") out.push_back("death");
        }
        EXPECT_EQ(out, want);
    };
}

// The song levels of stage 4: how many rows of the timetable spawned, the phase checkpoints the
// level passed (by phase and index) and the circle runs, over the whole replay.
struct SongLevelCounts {
    int tearRows = 0, wireRows = 0, circleRuns = 0;
    Names checkpoints;
};
SongLevelCounts CountSongLevel(const Events& events) {
    SongLevelCounts c;
    for (const Json& e : events) {
        const std::string ev = e["event"];
        if (ev == "tear_row") ++c.tearRows;
        if (ev == "wire_row") ++c.wireRows;
        if (ev == "level4_circle" && e["state"] == "started") ++c.circleRuns;
        if (ev == "level4_checkpoint") c.checkpoints.push_back(std::string(e["phase"]) + std::to_string(int(e["index"])));
    }
    return c;
}

// Level 4c: every tear row once in one clean life (none in a narrative run), the tears'
// checkpoints, one circle run with its checkpoint at the path's node count minus 2.
std::function<void(const Events&)> TearsLevel(int rows, Names checkpoints) {
    return [rows, checkpoints](const Events& events) {
        const SongLevelCounts c = CountSongLevel(events);
        EXPECT_EQ(c.tearRows, rows);
        EXPECT_EQ(c.wireRows, 0);
        EXPECT_EQ(c.circleRuns, 1);
        EXPECT_EQ(c.checkpoints, checkpoints);
    };
}

// Level 4d: one circle run, the thinned wire rows (the even ones to 90, then one in three), the
// wires' checkpoints.
std::function<void(const Events&)> WiresLevel(int rows, Names checkpoints) {
    return [rows, checkpoints](const Events& events) {
        const SongLevelCounts c = CountSongLevel(events);
        EXPECT_EQ(c.tearRows, 0);
        EXPECT_EQ(c.wireRows, rows);
        EXPECT_EQ(c.circleRuns, 1);
        EXPECT_EQ(c.checkpoints, checkpoints);
    };
}

const Names kTearsCheckpoints = {"tears1", "tears2", "circle1"};
const Names kTearsCheckpointsGoldfish = {"tears1", "tears2", "tears3", "tears4", "tears5", "circle1"};
const Names kWiresCheckpoints = {"wires1", "wires2", "wires3", "wires4", "wires5", "wires6"};
const Names kWiresCheckpointsGoldfish = {"wires1", "wires2",  "wires3",  "wires4",  "wires5",  "wires6",  "wires7",
                                         "wires8", "wires9", "wires10", "wires11", "wires12", "wires13", "wires14"};


// Zazovove's fight over every life, in order: the boss's appearances with the boss checkpoint
// each starts from, the name card, the bar as it slides in, the health at each phase, the
// goldfish run's boss checkpoints, deaths, the bar at the fence's burst and the level's end.
std::function<void(const Events&)> ZazovoveFight(Names want) {
    return [want](const Events& events) {
        Names out;
        int hp = -1;
        for (const Json& e : events) {
            const std::string ev = e["event"];
            if (ev == "zazovove_bar") {
                hp = e["hp"];
                EXPECT_EQ(e["max"], 27);
                if (e["state"] == "shown") out.push_back("bar" + std::to_string(hp));
                if (e["state"] == "ended") out.push_back("ended@" + std::to_string(hp));
            } else if (ev == "zazovove") {
                const std::string s = e["state"];
                if (s == "appears") out.push_back("appears" + std::to_string(int(e["checkpoint"])));
                if (s == "title") out.push_back(s);
                if (s == "checkpoint") out.push_back(s + std::to_string(int(e["checkpoint"])));
                if (s == "phase") out.push_back(s + std::to_string(int(e["phase"])) + "@" + std::to_string(hp));
            } else if (ev == "death" || ev == "level_finished") {
                out.push_back(ev);
            } else if (ev == "screen" && e["name"] == "HeiyeGa" && e["state"] == "shown") {
                out.push_back("prompt");
            }
        }
        EXPECT_EQ(out, want);
    };
}
const Names kLevel5dScenes = {"level5d_grim1a", "level5d_grim1b", "level5d_zazovove", "level5d_grim2a", "level5d_grim2b"};
const Names kLevel5dFight = {"appears0", "title", "bar27", "phase1@27", "phase2@18", "phase3@10", "ended@0"};
Names Then(Names a, const Names& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// The memory gate's memories in the order they showed, "m.g+" right and "m.g-" wrong, and
// whether the memento over the upper lane was taken.
std::function<void(const Events&)> MemoryGates(Names want, bool memento) {
    return [want, memento](const Events& events) {
        Names shown;
        int taken = 0;
        for (const Json& e : events) {
            if (e["event"] == "memory_gate" && e["state"] == "memory")
                shown.push_back(std::to_string(int(e["memory"])) + "." + std::to_string(int(e["gate"])) +
                                (e["correct"] == true ? "+" : "-"));
            if (e["event"] == "memento" && e["state"] == "obtained" && e["id"] == "memento5g") ++taken;
        }
        EXPECT_EQ(shown, want);
        EXPECT_EQ(taken, memento ? 1 : 0);
    };
}
const Names kAllGates = {"0.0+", "0.1+", "0.2+", "1.0+", "1.1+", "1.2+", "2.0+", "2.1+", "2.2+"};

// Level 5e's end, in order: the swap to the walking boy, the door scene, the exit armed after it,
// the level's end (or its prompt), with the deaths among them. J jumps between the swap and the
// door scene (`jumps` times), never after it; the memento is the secret room's.
std::function<void(const Events&)> VuravisDoor(Names want, int jumps, bool memento) {
    return [want, jumps, memento](const Events& events) {
        Names order;
        int walkingJumps = 0, lateJumps = 0, taken = 0;
        bool walking = false, door = false;
        for (const Json& e : events) {
            const std::string ev = e["event"];
            if (ev == "level5e") {
                order.push_back(e["state"]);
                walking = walking || e["state"] == "swapped";
                door = door || e["state"] == "door";
            } else if (ev == "death" || ev == "level_finished") {
                order.push_back(ev);
            } else if (ev == "screen" && e["name"] == "HeiyeGa" && e["state"] == "shown") {
                order.push_back("prompt");
            } else if (ev == "sfx" && e.value("clip", "") == "sfx_jump") {
                if (door) ++lateJumps;
                else if (walking) ++walkingJumps;
            }
            if (ev == "memento" && e["state"] == "obtained" && e["id"] == "memento5e") ++taken;
        }
        EXPECT_EQ(order, want);
        EXPECT_EQ(walkingJumps, jumps) << "J jumps before the door scene";
        EXPECT_EQ(lateJumps, 0) << "and not after it";
        EXPECT_EQ(taken, memento ? 1 : 0);
    };
}
const Names kLevel5eScenes = {"level5e_grim"};
const Names kLevel5eEnd = {"swapped", "door", "armed", "level_finished"};

// The final walk's song plays once, its clock never runs (the camera stays cinematic), and the
// boy walks the whole way without a key.
void TheFinalSongOnce(const Events& events) {
    int song = 0;
    for (const Json& e : events) {
        if (e["event"] == "music" && e["clip"] == "song_s6a_night") ++song;
        if (e["event"] == "level_finished") { EXPECT_DOUBLE_EQ(double(e["time"]), 0.0); }
    }
    EXPECT_EQ(song, 1);
}

const std::vector<Replay> kReplays = {
    // stage 1
    {"SceneLevel1a_normal", "SceneLevel1a", "SceneLevel1a.input", "normal", 3000, "SceneLoadingLevel", "SceneLevel1b",
     0, -1, kLevel1aScenes, kLevel1aScenes},
    // one death past the reaper checkpoint, a respawn there, then on to the end
    {"SceneLevel1a_death_normal", "SceneLevel1a", "SceneLevel1a-death.input", "normal", 3000, "SceneLoadingLevel",
     "SceneLevel1b", 1, 1, kLevel1aScenes, kLevel1aScenes},
    // the reaper's scenes skip themselves and the zombie lift plays none
    {"SceneLevel1a_speedrun_speedrun", "SceneLevel1a", "SceneLevel1a-speedrun.input", "speedrun", 3000,
     "SceneLoadingLevel", "SceneLevel1b", 0, -1, Names{"level1a_doublejump", "level1a_doublejump2"}, kNone},
    {"SceneLevel1b_normal", "SceneLevel1b", "SceneLevel1b.input", "normal", 3000, "SceneLoadingLevel", "SceneLevel1c", 0,
     -1, kNone, kNone},
    {"SceneLevel1b_speedrun", "SceneLevel1b", "SceneLevel1b-speedrun.input", "speedrun", 3000, "SceneLoadingLevel",
     "SceneLevel1c", 0, -1, kNone, kNone},
    {"SceneLevel1c_normal", "SceneLevel1c", "SceneLevel1c.input", "normal", 3000, "SceneLoadingLevel", "SceneLevel1d", 0,
     -1, kLevel1cScenes, kLevel1cScenes},
    // into the first pit before any checkpoint but the start, then on to the end
    {"SceneLevel1c_death_normal", "SceneLevel1c", "SceneLevel1c-death.input", "normal", 3000, "SceneLoadingLevel",
     "SceneLevel1d", 1, 0, kLevel1cScenes, kLevel1cScenes, "", "", GetsUpOnlyOnce},
    // the zombie in the lift plays no scene
    {"SceneLevel1c_speedrun", "SceneLevel1c", "SceneLevel1c-speedrun.input", "speedrun", 3000, "SceneLoadingLevel",
     "SceneLevel1d", 0, -1, kNone, kNone},
    // the shorter lines type out sooner: one B a line still ends each scene
    {"SceneLevel1a_normal_Chinese", "SceneLevel1a", "SceneLevel1a.input", "normal", 3000, "SceneLoadingLevel",
     "SceneLevel1b", 0, -1, kLevel1aScenes, kLevel1aScenes, "Chinese"},
    {"SceneLevel1c_normal_Chinese", "SceneLevel1c", "SceneLevel1c.input", "normal", 3000, "SceneLoadingLevel",
     "SceneLevel1d", 0, -1, kLevel1cScenes, kLevel1cScenes, "Chinese"},
    // the boss: through the pipes and the three rounds to the portal, to the stage's results
    {"SceneLevel1d_normal", "SceneLevel1d", "SceneLevel1d.input", "normal", 6000, "SceneLoading", "SceneEnding", 0,
     kAnyCheckpoint, std::nullopt, std::nullopt, "", "",
     BossMilestones({"evolving", "title", "round0", "charge0", "crash0@667", "round1", "charge1", "crash1@333",
                     "round2", "charge2", "crash2@0", "defeated", "celebration", "memo level1d", "level_finished",
                     "next SceneEnding"})},
    // a goldfish death in round 1 resumes that round with the voice and no title
    {"SceneLevel1d_death_goldfish", "SceneLevel1d", "SceneLevel1d-death.input", "goldfish", 6000, "SceneLoading",
     "SceneEnding", 1, kAnyCheckpoint, std::nullopt, std::nullopt, "", "",
     [](const Events& events) {
         BossMilestones({"evolving", "title", "round0", "charge0", "crash0@667", "round1", "charge1", "death",
                         "reentry", "round1", "charge1", "crash1@333", "round2", "charge2", "crash2@0", "defeated",
                         "celebration", "memo level1d", "level_finished", "next SceneEnding"})(events);
         BossReentryVoice(events);
     }},
    // the boss's and the reaper's scenes end at once; the portal leads to the speed run's results
    {"SceneLevel1d_speedrun", "SceneLevel1d", "SceneLevel1d-speedrun.input", "speedrun", 6000, "SceneLoading",
     "SceneEndingSpeedRun", 0, kAnyCheckpoint, Names{"level1d_boss", "level1d_grim"}, kNone, "", "",
     BossMilestones({"evolving", "title", "round0", "charge0", "crash0@667", "round1", "charge1", "crash1@333",
                     "round2", "charge2", "crash2@0", "defeated", "celebration", "memo level1d", "level_finished",
                     "next SceneEndingSpeedRun"})},
    // stage 2; the levels with a reaper leave their memo in the save
    {"SceneLevel2a", "SceneLevel2a", "SceneLevel2a.input", "normal", 4000, "SceneLoadingLevel", "SceneLevel2b", 0,
     kAnyCheckpoint, Names{"level2a_grim"}, std::nullopt, "", "level2a", GliderRides(0, 0)},
    // no reaper
    {"SceneLevel2a_speedrun", "SceneLevel2a", "SceneLevel2a-speedrun.input", "speedrun", 4000, "SceneLoadingLevel",
     "SceneLevel2b", 0, kAnyCheckpoint, kNone, kNone, "", "", GliderRides(0, 0)},
    {"SceneLevel2b", "SceneLevel2b", "SceneLevel2b.input", "normal", 4000, "SceneLoadingLevel", "SceneLevel2c", 0,
     kAnyCheckpoint, kNone, std::nullopt, "", "", GliderRides(1, 0)},
    // off the glider over the spikes, a respawn at the chamber, a second ride
    {"SceneLevel2b_death", "SceneLevel2b", "SceneLevel2b-death.input", "normal", 4000, "SceneLoadingLevel",
     "SceneLevel2c", 1, kAnyCheckpoint, kNone, std::nullopt, "", "", GliderRides(2, 1)},
    {"SceneLevel2b_speedrun", "SceneLevel2b", "SceneLevel2b-speedrun.input", "speedrun", 4000, "SceneLoadingLevel",
     "SceneLevel2c", 0, kAnyCheckpoint, kNone, kNone, "", "", GliderRides(1, 0)},
    {"SceneLevel2c", "SceneLevel2c", "SceneLevel2c.input", "normal", 4000, "SceneLoadingLevel", "SceneLevel2d", 0,
     kAnyCheckpoint, Names{"level2c_oldman", "level2c_oldman2", "level2c_grim"}, std::nullopt, "", "level2c",
     GliderRides(0, 0)},
    // neither the old man nor the reaper
    {"SceneLevel2c_speedrun", "SceneLevel2c", "SceneLevel2c-speedrun.input", "speedrun", 4000, "SceneLoadingLevel",
     "SceneLevel2d", 0, kAnyCheckpoint, kNone, kNone, "", "", GliderRides(0, 0)},
    // the boss: the platform row, the twin snakes' four waves, the mummy and the secret gate
    {"SceneLevel2d_Normal", "SceneLevel2d", "SceneLevel2d.input", "normal", 9000, "SceneLoadingLevel", "SceneLevel2e",
     0, 2, std::nullopt, std::nullopt, "", "", SnakeWaves({0, 1, 2, 3})},
    // dies under the fires of wave 2 and fights again from wave 0
    {"SceneLevel2d_DeathInWave2", "SceneLevel2d", "SceneLevel2d-death.input", "normal", 9000, "SceneLoadingLevel",
     "SceneLevel2e", 1, 2, std::nullopt, std::nullopt, "", "", SnakeWaves({0, 1, 0, 1, 2, 3})},
    // the waves as ever; the mummy's scene ends at once
    {"SceneLevel2d_speedrun", "SceneLevel2d", "SceneLevel2d-speedrun.input", "speedrun", 9000, "SceneLoadingLevel",
     "SceneLevel2e", 0, 2, Names{"level2d_mummy"}, kNone, "", "", SnakeWaves({0, 1, 2, 3}, "skipped")},
    {"SceneLevel2e_normal", "SceneLevel2e", "SceneLevel2e.input", "normal", 3000, "SceneLoadingLevel", "SceneLevel2f",
     0, -1, kNone, kNone},
    // the camel wins once; the respawn is at the second checkpoint
    {"SceneLevel2e_death_normal", "SceneLevel2e", "SceneLevel2e-death.input", "normal", 3000, "SceneLoadingLevel",
     "SceneLevel2f", 1, 1, kNone, kNone},
    {"SceneLevel2e_speedrun", "SceneLevel2e", "SceneLevel2e-speedrun.input", "speedrun", 3000, "SceneLoadingLevel",
     "SceneLevel2f", 0, -1, kNone, kNone},
    {"SceneLevel2f_normal", "SceneLevel2f", "SceneLevel2f.input", "normal", 3000, "SceneLoadingLevel", "SceneLevel2f2",
     0, -1, kNone, kNone},
    {"SceneLevel2f_speedrun", "SceneLevel2f", "SceneLevel2f-speedrun.input", "speedrun", 3000, "SceneLoadingLevel",
     "SceneLevel2f2", 0, -1, kNone, kNone},
    {"SceneLevel2f2_normal", "SceneLevel2f2", "SceneLevel2f2.input", "normal", 3000, "SceneLoadingLevel", "SceneEnding",
     0, -1, Names{"level2f2_grim"}, Names{"level2f2_grim"}},
    // the reaper's scene ends at once; the portal leads to the speed run's results
    {"SceneLevel2f2_speedrun", "SceneLevel2f2", "SceneLevel2f2-speedrun.input", "speedrun", 3000, "SceneLoadingLevel",
     "SceneEndingSpeedRun", 0, -1, Names{"level2f2_grim"}, kNone},
    // the stage-3 boss: the bridges, the run, the downhill and Vigil's three rounds over the slabs
    {"SceneLevel3d_normal", "SceneLevel3d", "SceneLevel3d.input", "normal", 9000, "SceneLoadingLevel", "SceneLevel3e0",
     0, kAnyCheckpoint, kVigilScenes, kVigilScenes, "", "",
     VigilRounds({"round0", "title0", "attack0@15", "round1", "attack1@12", "round2", "attack2@7", "defeat2", "won3@0",
                  "level_finished"})},
    {"SceneLevel3d_normal_Chinese", "SceneLevel3d", "SceneLevel3d.input", "normal", 9000, "SceneLoadingLevel",
     "SceneLevel3e0", 0, kAnyCheckpoint, kVigilScenes, kVigilScenes, "Chinese", "",
     VigilRounds({"round0", "title0", "attack0@15", "round1", "attack1@12", "round2", "attack2@7", "defeat2", "won3@0",
                  "level_finished"})},
    // a fall in round 2: the fight starts over at full health, the scenes seen left out
    {"SceneLevel3d_death_normal", "SceneLevel3d", "SceneLevel3d-death.input", "normal", 11000, "SceneLoadingLevel",
     "SceneLevel3e0", 1, 3, kVigilScenes, kVigilScenes, "", "",
     VigilRounds({"round0", "title0", "attack0@15", "round1", "attack1@12", "death", "round0", "attack0@15", "round1",
                  "attack1@12", "round2", "attack2@7", "defeat2", "won3@0", "level_finished"})},
    // the same fall in a goldfish run resumes round 2 with the bar at 12/15
    {"SceneLevel3d_death_goldfish", "SceneLevel3d", "SceneLevel3d-goldfish.input", "goldfish", 11000,
     "SceneLoadingLevel", "SceneLevel3e0", 1, 3, kVigilScenes, kVigilScenes, "", "",
     VigilRounds({"round0", "title0", "attack0@15", "round1", "attack1@12", "death", "round1", "attack1@12", "round2",
                  "attack2@7", "defeat2", "won3@0", "level_finished"})},
    // a speed run: every scene of the fight ends at once
    {"SceneLevel3d_speedrun", "SceneLevel3d", "SceneLevel3d-speedrun.input", "speedrun", 9000, "SceneLoadingLevel",
     "SceneLevel3e0", 0, kAnyCheckpoint, kVigilScenes, kNone, "", "",
     VigilRounds({"round0", "title0", "attack0@15", "round1", "attack1@12", "round2", "attack2@7", "defeat2", "won3@0",
                  "level_finished"})},
    // a narrative run: the rounds without platform patterns; the end only prompts, left by keyboard
    {"SceneLevel3d_narrative", "SceneLevel3d", "SceneLevel3d-narrative.input", "narrative", 9000, "SceneLoadingBlank",
     "SceneMap", 0, kAnyCheckpoint, kVigilScenes, kVigilScenes, "", "",
     [](const Events& events) {
         int patterns = 0, attacks = 0, prompts = 0;
         for (const Json& e : events) {
             patterns += e["event"] == "vigil_pattern";
             attacks += e["event"] == "boss" && e["state"] == "attack";
             prompts += e["event"] == "screen" && e["name"] == "HeiyeGa" && e["state"] == "shown";
         }
         EXPECT_EQ(patterns, 0);
         EXPECT_EQ(attacks, 3);
         EXPECT_EQ(prompts, 1);
     },
     0},
    // stage 3
    {"SceneLevel3a", "SceneLevel3a", "SceneLevel3a.input", "normal", 3000, "SceneLoadingLevel", "SceneLevel3b", 0,
     kAnyCheckpoint, kLevel3aScenes, kLevel3aScenes},
    {"SceneLevel3a_Chinese", "SceneLevel3a", "SceneLevel3a.input", "normal", 3000, "SceneLoadingLevel",
     "SceneLevel3b", 0, kAnyCheckpoint, kLevel3aScenes, kLevel3aScenes, "Chinese"},
    {"SceneLevel3a_goldfish", "SceneLevel3a", "SceneLevel3a.input", "goldfish", 3000, "SceneLoadingLevel",
     "SceneLevel3b", 0, kAnyCheckpoint, kLevel3aScenes, kLevel3aScenes},
    // into the second thorn bush, a respawn at the Jite's checkpoint
    {"SceneLevel3a_death", "SceneLevel3a", "SceneLevel3a-death.input", "normal", 3000, "SceneLoadingLevel",
     "SceneLevel3b", 1, 1, kLevel3aScenes, kLevel3aScenes},
    // neither Jite stops the boy
    {"SceneLevel3a_speedrun", "SceneLevel3a", "SceneLevel3a-speedrun.input", "speedrun", 3000, "SceneLoadingLevel",
     "SceneLevel3b", 0, kAnyCheckpoint, kNone, kNone},
    // the level's end only prompts; its button leaves for the world map
    {"SceneLevel3a_narrative", "SceneLevel3a", "SceneLevel3a-narrative.input", "narrative", 3000,
     "SceneLoadingBlank", "SceneMap", 0, kAnyCheckpoint, kLevel3aScenes, kLevel3aScenes, "", "", nullptr, 0},
    // watched, not played: with no input at all the level hands over 7 s after its spawn
    {"SceneLevel3e0", "SceneLevel3e0", "SceneLevel3e0.input", "normal", 1000, "SceneLoadingLevel", "SceneLevel3e", 0,
     kAnyCheckpoint, kNone, kNone, "", "", HandsOverAfter(7)},
    {"SceneLevel3e0_speedrun", "SceneLevel3e0", "SceneLevel3e0-speedrun.input", "speedrun", 1000, "SceneLoadingLevel",
     "SceneLevel3e", 0, kAnyCheckpoint, kNone, kNone, "", "", HandsOverAfter(7)},
    {"SceneLevel3e0_goldfish", "SceneLevel3e0", "SceneLevel3e0.input", "goldfish", 1000, "SceneLoadingLevel",
     "SceneLevel3e", 0, kAnyCheckpoint, kNone, kNone, "", "", HandsOverAfter(7)},
    // a narrative run prompts at that moment instead, and its button leaves for the world map
    {"SceneLevel3e0_narrative", "SceneLevel3e0", "SceneLevel3e0-narrative.input", "narrative", 1000,
     "SceneLoadingBlank", "SceneMap", 0, kAnyCheckpoint, kNone, kNone, "", "", HandsOverAfter(7), 0},
    {"SceneLevel3b", "SceneLevel3b", "SceneLevel3b.input", "normal", 3000, "SceneLoadingLevel", "SceneLevel3c", 0,
     kAnyCheckpoint, kLevel3bScenes, kLevel3bScenes, "", "level3b", RocketTree(true)},
    {"SceneLevel3b_Chinese", "SceneLevel3b", "SceneLevel3b.input", "normal", 3000, "SceneLoadingLevel",
     "SceneLevel3c", 0, kAnyCheckpoint, kLevel3bScenes, kLevel3bScenes, "Chinese", "", RocketTree(true)},
    {"SceneLevel3b_goldfish", "SceneLevel3b", "SceneLevel3b.input", "goldfish", 3000, "SceneLoadingLevel",
     "SceneLevel3c", 0, kAnyCheckpoint, kLevel3bScenes, kLevel3bScenes, "", "", RocketTree(true)},
    // into the second thorn bush past the grove's checkpoint: the tree stays gone
    {"SceneLevel3b_death", "SceneLevel3b", "SceneLevel3b-death.input", "normal", 3000, "SceneLoadingLevel",
     "SceneLevel3c", 1, 1, kLevel3bScenes, kLevel3bScenes, "", "", RocketTree(true)},
    // the tree still flies; the reaper plays no scene
    {"SceneLevel3b_speedrun", "SceneLevel3b", "SceneLevel3b-speedrun.input", "speedrun", 3000, "SceneLoadingLevel",
     "SceneLevel3c", 0, kAnyCheckpoint, kNone, kNone, "", "", RocketTree(false)},
    {"SceneLevel3b_narrative", "SceneLevel3b", "SceneLevel3b-narrative.input", "narrative", 3000,
     "SceneLoadingBlank", "SceneMap", 0, kAnyCheckpoint, kLevel3bScenes, kLevel3bScenes, "", "", nullptr, 0},
    {"SceneLevel3e", "SceneLevel3e", "SceneLevel3e.input", "normal", 3000, "SceneLoadingLevel", "SceneLevel3f", 0,
     kAnyCheckpoint, kLevel3eScenes, kLevel3eScenes, "", "level3e", Gliders(1, 1)},
    {"SceneLevel3e_Chinese", "SceneLevel3e", "SceneLevel3e.input", "normal", 3000, "SceneLoadingLevel",
     "SceneLevel3f", 0, kAnyCheckpoint, kLevel3eScenes, kLevel3eScenes, "Chinese", "", Gliders(1, 1)},
    {"SceneLevel3e_goldfish", "SceneLevel3e", "SceneLevel3e.input", "goldfish", 3000, "SceneLoadingLevel",
     "SceneLevel3f", 0, kAnyCheckpoint, kLevel3eScenes, kLevel3eScenes, "", "", Gliders(1, 1)},
    // short of the glider into the chasm, a respawn at the start without a second get-up
    {"SceneLevel3e_death", "SceneLevel3e", "SceneLevel3e-death.input", "normal", 3000, "SceneLoadingLevel",
     "SceneLevel3f", 1, 0, kLevel3eScenes, kLevel3eScenes, "", "", Gliders(1, 1)},
    // the ride as ever; no reaper
    {"SceneLevel3e_speedrun", "SceneLevel3e", "SceneLevel3e-speedrun.input", "speedrun", 3000, "SceneLoadingLevel",
     "SceneLevel3f", 0, kAnyCheckpoint, kNone, kNone, "", "", Gliders(1, 1)},
    {"SceneLevel3e_narrative", "SceneLevel3e", "SceneLevel3e-narrative.input", "narrative", 3000,
     "SceneLoadingBlank", "SceneMap", 0, kAnyCheckpoint, kLevel3eScenes, kLevel3eScenes, "", "", nullptr, 0},
    {"SceneLevel3f", "SceneLevel3f", "SceneLevel3f.input", "normal", 3000, "SceneLoadingLevel", "SceneLevel3g", 0,
     kAnyCheckpoint, kLevel3fScenes, kLevel3fScenes, "", "", Gliders(3, 3)},
    {"SceneLevel3f_Chinese", "SceneLevel3f", "SceneLevel3f.input", "normal", 3000, "SceneLoadingLevel",
     "SceneLevel3g", 0, kAnyCheckpoint, kLevel3fScenes, kLevel3fScenes, "Chinese", "", Gliders(3, 3)},
    {"SceneLevel3f_goldfish", "SceneLevel3f", "SceneLevel3f.input", "goldfish", 3000, "SceneLoadingLevel",
     "SceneLevel3g", 0, kAnyCheckpoint, kLevel3fScenes, kLevel3fScenes, "", "", Gliders(3, 3)},
    // off the branch into the third gap: back on the branch, the third glider from its start
    {"SceneLevel3f_death", "SceneLevel3f", "SceneLevel3f-death.input", "normal", 3000, "SceneLoadingLevel",
     "SceneLevel3g", 1, 2, kLevel3fScenes, kLevel3fScenes, "", "", Gliders(3, 3)},
    // no Jite
    {"SceneLevel3f_speedrun", "SceneLevel3f", "SceneLevel3f-speedrun.input", "speedrun", 3000, "SceneLoadingLevel",
     "SceneLevel3g", 0, kAnyCheckpoint, kNone, kNone, "", "", Gliders(3, 3)},
    {"SceneLevel3f_narrative", "SceneLevel3f", "SceneLevel3f-narrative.input", "narrative", 3000,
     "SceneLoadingBlank", "SceneMap", 0, kAnyCheckpoint, kLevel3fScenes, kLevel3fScenes, "", "", nullptr, 0},
    // the boulder run, the hole and the Jite walk
    {"SceneLevel3c_normal", "SceneLevel3c", "SceneLevel3c.input", "normal", 4000, "SceneLoadingLevel", "SceneLevel3d",
     0, -1, kLevel3cScenes, kLevel3cScenes, "", "", BoulderRuns(1)},
    {"SceneLevel3c_normal_Chinese", "SceneLevel3c", "SceneLevel3c.input", "normal", 4000, "SceneLoadingLevel",
     "SceneLevel3d", 0, -1, kLevel3cScenes, kLevel3cScenes, "Chinese", "", BoulderRuns(1)},
    {"SceneLevel3c_goldfish", "SceneLevel3c", "SceneLevel3c.input", "goldfish", 4000, "SceneLoadingLevel",
     "SceneLevel3d", 0, -1, kLevel3cScenes, kLevel3cScenes, "", "", BoulderRuns(1)},
    // caught by the second thorns of the run: back at the run's checkpoint, the boulder after him again
    {"SceneLevel3c_death_normal", "SceneLevel3c", "SceneLevel3c-death.input", "normal", 4000, "SceneLoadingLevel",
     "SceneLevel3d", 1, 1, kLevel3cScenes, kLevel3cScenes, "", "", BoulderRuns(2)},
    // no Jite walk; the boulder's fall is no cut-scene and plays as ever
    {"SceneLevel3c_speedrun", "SceneLevel3c", "SceneLevel3c-speedrun.input", "speedrun", 4000, "SceneLoadingLevel",
     "SceneLevel3d", 0, -1, kNone, kNone, "", "", BoulderRuns(1)},
    // the level's end only prompts; its button leaves for the world map
    {"SceneLevel3c_narrative", "SceneLevel3c", "SceneLevel3c-narrative.input", "narrative", 4000, "SceneLoadingBlank",
     "SceneMap", 0, -1, kLevel3cScenes, kLevel3cScenes, "", "", BoulderRuns(1), 0},
    // the cloud walk: the reaper three times, the song, the portal to the stage's results
    {"SceneLevel3h_normal", "SceneLevel3h", "SceneLevel3h.input", "normal", 5000, "SceneLoadingLevel", "SceneEnding", 0,
     -1, kLevel3hScenes, kLevel3hScenes, "", "level3h1", TheSongOnce},
    {"SceneLevel3h_goldfish", "SceneLevel3h", "SceneLevel3h.input", "goldfish", 5000, "SceneLoadingLevel",
     "SceneEnding", 0, -1, kLevel3hScenes, kLevel3hScenes, "", "", TheSongOnce},
    // into the bramble after the first island, a respawn there on the clouds
    {"SceneLevel3h_death", "SceneLevel3h", "SceneLevel3h-death.input", "normal", 5000, "SceneLoadingLevel",
     "SceneEnding", 1, 1, kLevel3hScenes, kLevel3hScenes, "", "", TheSongOnce},
    // only the reaper's last scene, ended at once, and the speed run's results
    {"SceneLevel3h_speedrun", "SceneLevel3h", "SceneLevel3h-speedrun.input", "speedrun", 5000, "SceneLoadingLevel",
     "SceneEndingSpeedRun", 0, -1, Names{"level3h_grim3"}, kNone, "", "", TheSongOnce},
    // the portal's hand-over only prompts in a narrative run; its button leaves for the world map
    {"SceneLevel3h_narrative", "SceneLevel3h", "SceneLevel3h-narrative.input", "narrative", 5000, "SceneLoadingBlank",
     "SceneMap", 0, -1, kLevel3hScenes, kLevel3hScenes, "", "", TheSongOnce, 0},
    // stage 4
    {"SceneLevel4a_normal", "SceneLevel4a", "SceneLevel4a.input", "normal", 3000, "SceneLoadingLevel", "SceneLevel4b", 0,
     -1, kNone, kNone, "", "", FeelingsOneByOne},
    {"SceneLevel4a_goldfish", "SceneLevel4a", "SceneLevel4a.input", "goldfish", 3000, "SceneLoadingLevel",
     "SceneLevel4b", 0, -1, kNone, kNone, "", "", FeelingsOneByOne},
    {"SceneLevel4a_speedrun", "SceneLevel4a", "SceneLevel4a-speedrun.input", "speedrun", 3000, "SceneLoadingLevel",
     "SceneLevel4b", 0, -1, kNone, kNone, "", "", FeelingsOneByOne},
    {"SceneLevel4a_narrative", "SceneLevel4a", "SceneLevel4a-narrative.input", "narrative", 3000, "SceneLoadingBlank",
     "SceneMap", 0, -1, kNone, kNone, "", "", FeelingsOneByOne, 0},
    {"SceneLevel4b_normal", "SceneLevel4b", "SceneLevel4b.input", "normal", 7000, "SceneLoadingLevel", "SceneLevel4c", 0,
     -1, kNone, kNone, "", "", CirclePath({"circle@0 beat 0", "16", "28", "52", "finish"})},
    {"SceneLevel4b_speedrun", "SceneLevel4b", "SceneLevel4b-speedrun.input", "speedrun", 7000, "SceneLoadingLevel",
     "SceneLevel4c", 0, -1, kNone, kNone, "", "", CirclePath({"circle@0 beat 0", "16", "28", "52", "finish"})},
    {"SceneLevel4b_goldfish", "SceneLevel4b", "SceneLevel4b.input", "goldfish", 7000, "SceneLoadingLevel",
     "SceneLevel4c", 0, -1, kNone, kNone, "", "",
     CirclePath({"circle@0 beat 0", "4g", "10g", "16", "22g", "28", "33g", "41g", "45g", "52", "58g", "63g", "finish"})},
    // a death by node 30 respawns on node 28 with the song at its beat
    {"SceneLevel4b_death", "SceneLevel4b", "SceneLevel4b-death.input", "normal", 7500, "SceneLoadingLevel",
     "SceneLevel4c", 1, 0, kNone, kNone, "", "",
     CirclePath({"circle@0 beat 0", "16", "28", "death", "circle@28 beat 52", "52", "finish"})},
    {"SceneLevel4b_narrative", "SceneLevel4b", "SceneLevel4b-narrative.input", "narrative", 7000, "SceneLoadingBlank",
     "SceneMap", 0, -1, kNone, kNone, "", "", CirclePath({"circle@0 beat 0", "16", "28", "52", "finish"}), 0},
    // stage 3's boss: the reveal, the three attacks to the arena's end, the closing words
    {"SceneLevel3g_normal", "SceneLevel3g", "SceneLevel3g.input", "normal", 7000, "SceneLoadingLevel", "SceneLevel3h", 0,
     kAnyCheckpoint, kLevel3gScenes, kLevel3gScenes, "", "", DidodezaPhases({1, 2, 3})},
    {"SceneLevel3g_normal_Chinese", "SceneLevel3g", "SceneLevel3g.input", "normal", 7000, "SceneLoadingLevel",
     "SceneLevel3h", 0, kAnyCheckpoint, kLevel3gScenes, kLevel3gScenes, "Chinese", "", DidodezaPhases({1, 2, 3})},
    // killed by the seeds: the respawn at the arena goes straight back to the spike waves
    {"SceneLevel3g_death_normal", "SceneLevel3g", "SceneLevel3g-death.input", "normal", 7000, "SceneLoadingLevel",
     "SceneLevel3h", 1, 1, kLevel3gScenes, kLevel3gScenes, "", "", DidodezaPhases({1, 2, 1, 2, 3})},
    // the goldfish checkpoint keeps the seeds: no attack until the boy walks into them again
    {"SceneLevel3g_death_goldfish", "SceneLevel3g", "SceneLevel3g-goldfish.input", "goldfish", 7000,
     "SceneLoadingLevel", "SceneLevel3h", 1, 2, kLevel3gScenes, kLevel3gScenes, "", "", DidodezaPhases({1, 2, 2, 3})},
    // the level's end only prompts; its button leaves for the world map
    {"SceneLevel3g_narrative", "SceneLevel3g", "SceneLevel3g-narrative.input", "narrative", 7000, "SceneLoadingBlank",
     "SceneMap", 0, kAnyCheckpoint, kLevel3gScenes, kLevel3gScenes, "", "", DidodezaPhases({1, 2, 3}), 0},
    // the conversations end at once and the closing one is left out
    {"SceneLevel3g_speedrun_speedrun", "SceneLevel3g", "SceneLevel3g-speedrun.input", "speedrun", 5000,
     "SceneLoadingLevel", "SceneLevel3h", 0, kAnyCheckpoint, Names{"level3g_jite", "level3g_didodeza"}, kNone, "", "",
     DidodezaPhases({1, 2, 3})},
    // stage 4's song levels: the tears, then the circle's loop; the wires after the circle's zigzag
    {"SceneLevel4c_normal", "SceneLevel4c", "SceneLevel4c.input", "normal", 9500, "SceneLoadingLevel", "SceneLevel4d",
     0, -1, kNone, kNone, "", "", TearsLevel(82, kTearsCheckpoints)},
    {"SceneLevel4c_goldfish", "SceneLevel4c", "SceneLevel4c.input", "goldfish", 9500, "SceneLoadingLevel",
     "SceneLevel4d", 0, -1, kNone, kNone, "", "", TearsLevel(82, kTearsCheckpointsGoldfish)},
    // a tear after the 22.4 s checkpoint: the song again from 22.4 s, its margin's rows never spawned
    {"SceneLevel4c_death", "SceneLevel4c", "SceneLevel4c-death.input", "normal", 9800, "SceneLoadingLevel",
     "SceneLevel4d", 1, 0, kNone, kNone, "", "", TearsLevel(84, kTearsCheckpoints)},
    {"SceneLevel4c_speedrun", "SceneLevel4c", "SceneLevel4c-speedrun.input", "speedrun", 9500, "SceneLoadingLevel",
     "SceneLevel4d", 0, -1, kNone, kNone, "", "", TearsLevel(82, kTearsCheckpoints)},
    // no tears at all: the circle carries the boy from the start; the end only prompts
    {"SceneLevel4c_narrative", "SceneLevel4c", "SceneLevel4c-narrative.input", "narrative", 6000, "SceneLoadingBlank",
     "SceneMap", 0, -1, kNone, kNone, "", "", TearsLevel(0, {"circle1"}), 0},
    {"SceneLevel4d_normal", "SceneLevel4d", "SceneLevel4d.input", "normal", 11500, "SceneLoadingLevel", "SceneEnding",
     0, -1, kNone, kNone, "", "level4d", WiresLevel(113, kWiresCheckpoints)},
    {"SceneLevel4d_goldfish", "SceneLevel4d", "SceneLevel4d.input", "goldfish", 11500, "SceneLoadingLevel",
     "SceneEnding", 0, -1, kNone, kNone, "", "", WiresLevel(113, kWiresCheckpointsGoldfish)},
    // a wire after the 40.8 s checkpoint: back on the path's end with the song at 40.8 s
    {"SceneLevel4d_death", "SceneLevel4d", "SceneLevel4d-death.input", "normal", 12500, "SceneLoadingLevel",
     "SceneEnding", 1, 0, kNone, kNone, "", "", WiresLevel(116, kWiresCheckpoints)},
    {"SceneLevel4d_speedrun", "SceneLevel4d", "SceneLevel4d-speedrun.input", "speedrun", 11500, "SceneLoadingLevel",
     "SceneEndingSpeedRun", 0, -1, kNone, kNone, "", "", WiresLevel(113, kWiresCheckpoints)},
    {"SceneLevel4d_narrative", "SceneLevel4d", "SceneLevel4d-narrative.input", "narrative", 12000, "SceneLoadingBlank",
     "SceneMap", 0, -1, kNone, kNone, "", "", WiresLevel(113, kWiresCheckpoints), 0},
    // stage 5: the Zazovove fight, from the left corner
    {"SceneLevel5d_normal", "SceneLevel5d", "SceneLevel5d.input", "normal", 9000, "SceneLoadingLevel", "SceneLevel5e", 0,
     kAnyCheckpoint, kLevel5dScenes, kLevel5dScenes, "", "level5d2", ZazovoveFight(Then(kLevel5dFight, {"level_finished"}))},
    {"SceneLevel5d_normal_Chinese", "SceneLevel5d", "SceneLevel5d.input", "normal", 9000, "SceneLoadingLevel",
     "SceneLevel5e", 0, kAnyCheckpoint, kLevel5dScenes, kLevel5dScenes, "Chinese", "",
     ZazovoveFight(Then(kLevel5dFight, {"level_finished"}))},
    // the first snake of the second phase kills: the whole fight again, without the name card
    {"SceneLevel5d_death_normal", "SceneLevel5d", "SceneLevel5d-death.input", "normal", 10000, "SceneLoadingLevel",
     "SceneLevel5e", 1, 3, kLevel5dScenes, kLevel5dScenes, "", "",
     ZazovoveFight({"appears0", "title", "bar27", "phase1@27", "phase2@18", "death", "appears0", "bar27", "phase1@27",
                    "phase2@18", "phase3@10", "ended@0", "level_finished"})},
    // the same death in a goldfish run resumes at the second charge with the bar at 18/27
    {"SceneLevel5d_death_goldfish", "SceneLevel5d", "SceneLevel5d-goldfish.input", "goldfish", 10000,
     "SceneLoadingLevel", "SceneLevel5e", 1, 3, kLevel5dScenes, kLevel5dScenes, "", "",
     ZazovoveFight({"appears0", "title", "bar27", "phase1@27", "checkpoint1", "phase2@18", "death", "appears1", "bar18",
                    "phase2@18", "checkpoint2", "phase3@10", "ended@0", "level_finished"})},
    // a speed run: no opening talk; the other scenes end at once
    {"SceneLevel5d_speedrun", "SceneLevel5d", "SceneLevel5d-speedrun.input", "speedrun", 7000, "SceneLoadingLevel",
     "SceneLevel5e", 0, kAnyCheckpoint, Names{"level5d_zazovove", "level5d_grim2a", "level5d_grim2b"}, kNone, "", "",
     ZazovoveFight(Then(kLevel5dFight, {"level_finished"}))},
    // a narrative run: the end only prompts, left by keyboard
    {"SceneLevel5d_narrative", "SceneLevel5d", "SceneLevel5d-narrative.input", "narrative", 9000, "SceneLoadingBlank",
     "SceneMap", 0, kAnyCheckpoint, kLevel5dScenes, kLevel5dScenes, "", "", ZazovoveFight(Then(kLevel5dFight, {"prompt"})),
     0},
    // stage 5
    // the rage runs the boy by himself; the player only jumps
    {"SceneLevel5a", "SceneLevel5a", "SceneLevel5a.input", "normal", 3000, "SceneLoadingLevel", "SceneLevel5b", 0,
     kAnyCheckpoint, kNone, kNone, "", "", RageMemoOnce},
    {"SceneLevel5a_Chinese", "SceneLevel5a", "SceneLevel5a.input", "normal", 3000, "SceneLoadingLevel",
     "SceneLevel5b", 0, kAnyCheckpoint, kNone, kNone, "Chinese", "", RageMemoOnce},
    {"SceneLevel5a_goldfish", "SceneLevel5a", "SceneLevel5a.input", "goldfish", 3000, "SceneLoadingLevel",
     "SceneLevel5b", 0, kAnyCheckpoint, kNone, kNone, "", "", RageMemoOnce},
    // short of the wide pit past the street's checkpoint, a respawn there running, without the opening
    {"SceneLevel5a_death", "SceneLevel5a", "SceneLevel5a-death.input", "normal", 3000, "SceneLoadingLevel",
     "SceneLevel5b", 1, 1, kNone, kNone, "", "", RageMemoOnce},
    {"SceneLevel5a_speedrun", "SceneLevel5a", "SceneLevel5a-speedrun.input", "speedrun", 3000, "SceneLoadingLevel",
     "SceneLevel5b", 0, kAnyCheckpoint, kNone, kNone, "", "", RageMemoOnce},
    {"SceneLevel5a_narrative", "SceneLevel5a", "SceneLevel5a-narrative.input", "narrative", 3000,
     "SceneLoadingBlank", "SceneMap", 0, kAnyCheckpoint, kNone, kNone, "", "", nullptr, 0},
    // the limping walk, its three monologues, the reaper and the song walk
    {"SceneLevel5b", "SceneLevel5b", "SceneLevel5b.input", "normal", 7000, "SceneLoadingLevel", "SceneLevel5c", 0,
     kAnyCheckpoint, kLevel5bScenes, kLevel5bScenes, "", "level5b", Monologues(9)},
    {"SceneLevel5b_Chinese", "SceneLevel5b", "SceneLevel5b.input", "normal", 7000, "SceneLoadingLevel",
     "SceneLevel5c", 0, kAnyCheckpoint, kLevel5bScenes, kLevel5bScenes, "Chinese", "", Monologues(9)},
    {"SceneLevel5b_goldfish", "SceneLevel5b", "SceneLevel5b.input", "goldfish", 7000, "SceneLoadingLevel",
     "SceneLevel5c", 0, kAnyCheckpoint, kLevel5bScenes, kLevel5bScenes, "", "", Monologues(9)},
    // into the memento's pit after the second monologue; back at the road, that monologue again
    {"SceneLevel5b_death", "SceneLevel5b", "SceneLevel5b-death.input", "normal", 8000, "SceneLoadingLevel",
     "SceneLevel5c", 1, 1, kLevel5bScenes, kLevel5bScenes, "", "", Monologues(12)},
    // the second bounds sensor ends the level: no reaper, no song, no memo
    {"SceneLevel5b_speedrun", "SceneLevel5b", "SceneLevel5b-speedrun.input", "speedrun", 5000, "SceneLoadingLevel",
     "SceneLevel5c", 0, kAnyCheckpoint, kNone, kNone, "", "", NoMemo("level5b")},
    {"SceneLevel5b_narrative", "SceneLevel5b", "SceneLevel5b-narrative.input", "narrative", 7000,
     "SceneLoadingBlank", "SceneMap", 0, kAnyCheckpoint, kLevel5bScenes, kLevel5bScenes, "", "", nullptr, 0},
    // wings: the power-up, the flight, the reaper's second scene
    {"SceneLevel5c", "SceneLevel5c", "SceneLevel5c.input", "normal", 4000, "SceneLoadingLevel", "SceneLevel5d", 0,
     kAnyCheckpoint, kLevel5cScenes, kLevel5cScenes, "", "level5c2"},
    {"SceneLevel5c_Chinese", "SceneLevel5c", "SceneLevel5c.input", "normal", 4000, "SceneLoadingLevel",
     "SceneLevel5d", 0, kAnyCheckpoint, kLevel5cScenes, kLevel5cScenes, "Chinese"},
    {"SceneLevel5c_goldfish", "SceneLevel5c", "SceneLevel5c.input", "goldfish", 4000, "SceneLoadingLevel",
     "SceneLevel5d", 0, kAnyCheckpoint, kLevel5cScenes, kLevel5cScenes},
    // onto the tunnel's stalagmites after the reaper's second scene, which plays again after the respawn
    {"SceneLevel5c_death", "SceneLevel5c", "SceneLevel5c-death.input", "normal", 5000, "SceneLoadingLevel",
     "SceneLevel5d", 1, 1, Names{"level5c_grim0", "level5c_grim1", "level5c_grim1"},
     Names{"level5c_grim0", "level5c_grim1", "level5c_grim1"}},
    // the opening's scene ends at once; the second scene is left out, and its memo with it
    {"SceneLevel5c_speedrun", "SceneLevel5c", "SceneLevel5c-speedrun.input", "speedrun", 3000, "SceneLoadingLevel",
     "SceneLevel5d", 0, kAnyCheckpoint, Names{"level5c_grim0"}, kNone, "", "", NoMemo("level5c2")},
    {"SceneLevel5c_narrative", "SceneLevel5c", "SceneLevel5c-narrative.input", "narrative", 4000,
     "SceneLoadingBlank", "SceneMap", 0, kAnyCheckpoint, kLevel5cScenes, kLevel5cScenes, "", "", nullptr, 0},
    // the cave river: the follower, the talk, the let-go and the action key
    {"SceneLevel5f", "SceneLevel5f", "SceneLevel5f.input", "normal", 3000, "SceneLoadingLevel", "SceneLevel5g", 0,
     kAnyCheckpoint, kLevel5fScenes, kLevel5fScenes, "", "level5f2"},
    {"SceneLevel5f_Chinese", "SceneLevel5f", "SceneLevel5f.input", "normal", 3000, "SceneLoadingLevel",
     "SceneLevel5g", 0, kAnyCheckpoint, kLevel5fScenes, kLevel5fScenes, "Chinese"},
    {"SceneLevel5f_goldfish", "SceneLevel5f", "SceneLevel5f.input", "goldfish", 3000, "SceneLoadingLevel",
     "SceneLevel5g", 0, kAnyCheckpoint, kLevel5fScenes, kLevel5fScenes},
    // into the third river past the bank; he gets up again there
    {"SceneLevel5f_death", "SceneLevel5f", "SceneLevel5f-death.input", "normal", 3500, "SceneLoadingLevel",
     "SceneLevel5g", 1, 1, kLevel5fScenes, kLevel5fScenes},
    // the talk ends at once
    {"SceneLevel5f_speedrun", "SceneLevel5f", "SceneLevel5f-speedrun.input", "speedrun", 3000, "SceneLoadingLevel",
     "SceneLevel5g", 0, kAnyCheckpoint, kLevel5fScenes, kNone},
    {"SceneLevel5f_narrative", "SceneLevel5f", "SceneLevel5f-narrative.input", "narrative", 3000,
     "SceneLoadingBlank", "SceneMap", 0, kAnyCheckpoint, kLevel5fScenes, kLevel5fScenes, "", "", nullptr, 0},
    // the winged level: the secret room's memento, the flap bands, the swap, the walk and
    // Vuravi's door; a J in the door scene does nothing, the one after it ends the level
    {"SceneLevel5e", "SceneLevel5e", "SceneLevel5e.input", "normal", 6000, "SceneLoadingLevel", "SceneLevel5f", 0,
     kAnyCheckpoint, kLevel5eScenes, kLevel5eScenes, "", "", VuravisDoor(kLevel5eEnd, 2, true)},
    {"SceneLevel5e_Chinese", "SceneLevel5e", "SceneLevel5e.input", "normal", 6000, "SceneLoadingLevel",
     "SceneLevel5f", 0, kAnyCheckpoint, kLevel5eScenes, kLevel5eScenes, "Chinese", "",
     VuravisDoor(kLevel5eEnd, 2, true)},
    {"SceneLevel5e_goldfish", "SceneLevel5e", "SceneLevel5e.input", "goldfish", 6000, "SceneLoadingLevel",
     "SceneLevel5f", 0, kAnyCheckpoint, kLevel5eScenes, kLevel5eScenes, "", "", VuravisDoor(kLevel5eEnd, 2, true)},
    // into a facebox of the first pair in 2b: back at the 2b checkpoint, through the pair again
    {"SceneLevel5e_death", "SceneLevel5e", "SceneLevel5e-death.input", "normal", 7000, "SceneLoadingLevel",
     "SceneLevel5f", 1, 5, kLevel5eScenes, kLevel5eScenes, "", "", VuravisDoor(Then({"death"}, kLevel5eEnd), 2, true)},
    // into a facebox of the second pair: a goldfish run comes back at its checkpoint just before it
    {"SceneLevel5e_death_goldfish", "SceneLevel5e", "SceneLevel5e-goldfish.input", "goldfish", 7000,
     "SceneLoadingLevel", "SceneLevel5f", 1, 6, kLevel5eScenes, kLevel5eScenes, "", "",
     VuravisDoor(Then({"death"}, kLevel5eEnd), 2, true)},
    // the reaper's talk ends at once; the door scene plays as ever
    {"SceneLevel5e_speedrun", "SceneLevel5e", "SceneLevel5e-speedrun.input", "speedrun", 6000, "SceneLoadingLevel",
     "SceneLevel5f", 0, kAnyCheckpoint, kLevel5eScenes, kNone, "", "", VuravisDoor(kLevel5eEnd, 2, false)},
    // no memento in a narrative run; the J after the door scene only prompts, Return leaves for the map
    {"SceneLevel5e_narrative", "SceneLevel5e", "SceneLevel5e-narrative.input", "narrative", 6000, "SceneLoadingBlank",
     "SceneMap", 0, kAnyCheckpoint, kLevel5eScenes, kLevel5eScenes, "", "",
     VuravisDoor({"swapped", "door", "armed", "prompt"}, 2, false), 0},
    // stage 5's memory gate: nine picks by the answer key, the memento on the first climb
    {"SceneLevel5g_normal", "SceneLevel5g", "SceneLevel5g.input", "normal", 10000, "SceneLoadingLevel", "SceneEnding", 0,
     kAnyCheckpoint, kNone, kNone, "", "", MemoryGates(kAllGates, true)},
    {"SceneLevel5g_speedrun", "SceneLevel5g", "SceneLevel5g-speedrun.input", "speedrun", 10000, "SceneLoadingLevel",
     "SceneEndingSpeedRun", 0, kAnyCheckpoint, kNone, kNone, "", "", MemoryGates(kAllGates, true)},
    // into the first gate's spikes from the middle lane; the game starts over at the first memory
    {"SceneLevel5g_death", "SceneLevel5g", "SceneLevel5g-death.input", "normal", 12000, "SceneLoadingLevel",
     "SceneEnding", 1, 0, kNone, kNone, "", "", MemoryGates(kAllGates, true)},
    // a goldfish run resumes at the memory reached
    {"SceneLevel5g_goldfish", "SceneLevel5g", "SceneLevel5g-goldfish.input", "goldfish", 12000, "SceneLoadingLevel",
     "SceneEnding", 1, 0, kNone, kNone, "", "",
     MemoryGates({"0.0+", "0.1+", "0.2+", "1.0+", "1.1+", "1.2+", "2.0+", "2.1+", "2.2+"}, true)},
    // no input at all: every pick is made for the boy; the end prompts, left by Return for the map
    {"SceneLevel5g_narrative", "SceneLevel5g", "SceneLevel5g-narrative.input", "narrative", 22000, "SceneLoadingBlank",
     "SceneMap", 0, kAnyCheckpoint, kNone, kNone, "", "", MemoryGates(kAllGates, false), 0},
    // stage 6: the walk under the stars to the final certificate, in every run kind
    {"SceneLevel6a_normal", "SceneLevel6a", "SceneLevel6a.input", "normal", 4500, "SceneLoadingBlank",
     "SceneEndingEnding", 0, -1, kNone, kNone, "", "", TheFinalSongOnce},
    {"SceneLevel6a_goldfish", "SceneLevel6a", "SceneLevel6a.input", "goldfish", 4500, "SceneLoadingBlank",
     "SceneEndingEnding", 0, -1, kNone, kNone, "", "", TheFinalSongOnce},
    {"SceneLevel6a_speedrun", "SceneLevel6a", "SceneLevel6a-speedrun.input", "speedrun", 4500, "SceneLoadingBlank",
     "SceneEndingSpeedRun", 0, -1, kNone, kNone, "", "", TheFinalSongOnce},
    {"SceneLevel6a_narrative", "SceneLevel6a", "SceneLevel6a-narrative.input", "narrative", 4500, "SceneLoadingBlank",
     "SceneMap", 0, -1, kNone, kNone, "", "", TheFinalSongOnce, 0},
};

INSTANTIATE_TEST_SUITE_P(Levels, LevelReplay, ::testing::ValuesIn(kReplays),
                         [](const auto& info) { return info.param.name; });

// Every replay again in Chinese, whose lines type out sooner: each B comes once a line, late enough
// for both languages, so a replay plays alike in both and the whole game's replay can take it in
// either.
std::vector<Replay> InChinese(const std::vector<Replay>& all) {
    std::vector<Replay> out;
    for (const Replay& r : all) {
        bool twin = !r.language.empty();
        for (const Replay& o : all) twin = twin || (o.input == r.input && o.mode == r.mode && !o.language.empty());
        if (twin) continue;
        Replay c = r;
        c.name += "_Chinese";
        c.language = "Chinese";
        out.push_back(c);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(LevelsInChinese, LevelReplay, ::testing::ValuesIn(InChinese(kReplays)),
                         [](const auto& info) { return info.param.name; });

// Played in a save slot, the first level's replay goes on through the between-levels loading
// scene, which saves: the slot then holds the double jump and both memos of the level.
TEST_F(LevelReplay, TheFirstLevelSavesTheDoubleJumpAndBothMemos) {
    const Replay r{"", "SceneLevel1a", "SceneLevel1a.input", "normal", 3600, "SceneLevel1b", "SceneLevel1b", 0};
    const Events events = Play(r, " --slot 0 --frames 3600 --until-scene SceneLevel1b");
    ASSERT_GT(replay::Count(events, "save_written", {{"slot", 0}}), 0) << "the loading scene saves slot 0";
    const Json slot = replay::ReadSlot(dir.path());
    ASSERT_TRUE(slot.is_object());
    replay::ExpectUnlocked(slot, "talents", {"doublejump"});
    replay::ExpectUnlocked(slot, "memos", {"level1a1", "level1a2"});
}

// Played in a save slot, a stage-3 or later level's replay goes on through the between-levels
// loading scene's save: the slot holds the level beaten with its time and deaths, and every memo
// and memento the replay collected.
struct SavedLevel {
    const char* scene;
    const char* input;
    const char* level;
    int deaths;
    Names memos, mementos;
    int frames = 6000;
};

void PrintTo(const SavedLevel& l, std::ostream* os) { *os << l.input; }

class LevelSave : public ReplayFolder, public ::testing::WithParamInterface<SavedLevel> {};

TEST_P(LevelSave, SavesTheLevelsTimeDeathsMemosAndMementos) {
    const SavedLevel& l = GetParam();
    const Replay r{"", l.scene, l.input, "normal", 0, "", "", 0};
    const int64_t loading = replay::LoadFrame(
        Play(r, " --slot 0 --frames " + std::to_string(l.frames) + " --until-scene SceneLoadingLevel"),
        "SceneLoadingLevel");
    ASSERT_GT(loading, 0);
    const Json slot = SlotAfterTheLoadingSave(r, loading);
    ASSERT_TRUE(slot.is_object());
    const Json* level = replay::Entry(slot, "levels", l.level);
    ASSERT_NE(level, nullptr) << l.level;
    EXPECT_TRUE((*level)["isBeaten"].get<bool>());
    // the interlude is watched in cinematic framing, which the level clock leaves out
    if (l.deaths || !l.mementos.empty() || !l.memos.empty()) {
        EXPECT_GT((*level)["bestPlayTime"].get<double>(), 1.0);
    }
    EXPECT_EQ((*level)["bestDeaths"], l.deaths);
    replay::ExpectUnlocked(slot, "memos", l.memos);
    replay::ExpectUnlocked(slot, "mementos", l.mementos);
}

// "SceneLevel3a-death.input" as "Level3a_death".
std::string SavedLevelName(const ::testing::TestParamInfo<SavedLevel>& info) {
    std::string name = info.param.input;
    name = name.substr(5, name.find('.') - 5);
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(LaterLevels, LevelSave,
                         ::testing::Values(
                             SavedLevel{"SceneLevel3a", "SceneLevel3a-death.input", "level3a", 1, {}, {"memento3a"}},
                             SavedLevel{"SceneLevel3e0", "SceneLevel3e0.input", "level3e0", 0, {}, {}},
                             SavedLevel{"SceneLevel3b", "SceneLevel3b-death.input", "level3b", 1, {"level3b"},
                                        {"memento3b"}},
                             SavedLevel{"SceneLevel3e", "SceneLevel3e.input", "level3e", 0, {"level3e"},
                                        {"memento3e"}},
                             SavedLevel{"SceneLevel3f", "SceneLevel3f-death.input", "level3f", 1, {}, {"memento3f"}},
                             SavedLevel{"SceneLevel3g", "SceneLevel3g.input", "level3g", 0, {}, {"memento3g"}},
                             SavedLevel{"SceneLevel5d", "SceneLevel5d-death.input", "level5d", 1,
                                        {"level5d1", "level5d2"}, {"memento5d"}, 10000},
                             SavedLevel{"SceneLevel5e", "SceneLevel5e.input", "level5e", 0, {}, {"memento5e"}}),
                         SavedLevelName);

// The same for the floating stage: the feelings introduction, the circle's path with a death, the
// tears with a death and the wires with their memo, each with its memento.
INSTANTIATE_TEST_SUITE_P(
    StageFourLevels, LevelSave,
    ::testing::Values(SavedLevel{"SceneLevel4a", "SceneLevel4a.input", "level4a", 0, {}, {"memento4a"}, 8000},
                      SavedLevel{"SceneLevel4b", "SceneLevel4b-death.input", "level4b", 1, {}, {"memento4b"}, 8000},
                      SavedLevel{"SceneLevel4c", "SceneLevel4c-death.input", "level4c", 1, {}, {"memento4c"}, 10000},
                      SavedLevel{"SceneLevel4d", "SceneLevel4d.input", "level4d", 0, {"level4d"}, {"memento4d"},
                                 12000}),
    SavedLevelName);

// The cloud walk's end hands the stage over to its results, and the save then holds both of its
// memos: the reaper's on the island and the portal's, collected at the hand-over.
TEST_F(LevelReplay, TheCloudWalkSavesBothMemosOnItsWayToTheStagesResults) {
    const Replay r{"", "SceneLevel3h", "SceneLevel3h.input", "normal", 5000, "SceneEnding", "SceneEnding", 0};
    const Events events = Play(r, " --slot 0 --frames 5000 --until-scene SceneEnding");
    ASSERT_GE(replay::LoadFrame(events, "SceneEnding"), 0) << "on to stage 3's results";
    const Json slot = replay::ReadSlot(dir.path());
    ASSERT_TRUE(slot.is_object());
    replay::ExpectUnlocked(slot, "memos", {"level3h1", "level3h2"});
}

}  // namespace
