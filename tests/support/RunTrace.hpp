#pragma once
// What the end-to-end tests read out of a headless run (replay::Run): the scenes of the trace and
// its events of a kind, the slot file the run left in its data folder, and the slot a test
// prepares before the run; and the checks the long replays share.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "state/NrbfString.hpp"
#include "tests/support/ReplayRun.hpp"
#include "tests/support/TestPaths.hpp"

namespace replay {

using Json = nlohmann::json;
using Events = std::vector<Json>;
using Names = std::vector<std::string>;

// ---- the trace

inline bool IsLoadingScene(const std::string& name) { return name.rfind("SceneLoading", 0) == 0; }

// Every scene loaded, in order, the loading scenes too.
inline Names AllScenes(const Events& events) {
    Names out;
    for (const Json& e : events)
        if (e["event"] == "scene") out.push_back(e["name"]);
    return out;
}

// The scenes loaded, in order, without the loading scenes between them.
inline Names Scenes(const Events& events) {
    Names out;
    for (const std::string& s : AllScenes(events))
        if (!IsLoadingScene(s)) out.push_back(s);
    return out;
}

// The names that start with `prefix`, in their order (e.g. the level scenes of Scenes()).
inline Names StartingWith(const Names& names, const std::string& prefix) {
    Names out;
    for (const std::string& n : names)
        if (n.rfind(prefix, 0) == 0) out.push_back(n);
    return out;
}

// The events of kind `kind` whose fields include every field of `match`, in order.
inline Events Of(const Events& events, const std::string& kind, const Json& match = Json::object()) {
    Events out;
    for (const Json& e : events) {
        if (e.value("event", "") != kind) continue;
        bool all = true;
        for (auto it = match.begin(); it != match.end() && all; ++it) all = e.contains(it.key()) && e[it.key()] == *it;
        if (all) out.push_back(e);
    }
    return out;
}

// The last event of kind `kind`, or an empty object when there is none.
inline Json Last(const Events& events, const std::string& kind) {
    const Events of = Of(events, kind);
    return of.empty() ? Json::object() : of.back();
}

inline int Count(const Events& events, const std::string& kind, const Json& match = Json::object()) {
    return int(Of(events, kind, match).size());
}

// The frame the scene `name` last loaded at, or -1.
inline int64_t LoadFrame(const Events& events, const std::string& name) {
    int64_t frame = -1;
    for (const Json& e : Of(events, "scene", {{"name", name}})) frame = e["frame"];
    return frame;
}

// The levels the run finished, by id: the level clock's time and the deaths, as the last finish said.
struct Finish {
    double time = 0;
    int deaths = 0;
};
inline std::map<std::string, Finish> Finishes(const Events& events) {
    std::map<std::string, Finish> out;
    for (const Json& e : Of(events, "level_finished")) out[e["level"]] = {e["time"].get<double>(), e["deaths"].get<int>()};
    return out;
}

// A run's kind and stage as its run_start says, e.g. "speed 2"; "" without one.
inline std::string RunStart(const Events& events) {
    const Json start = Last(events, "run_start");
    return start.empty() ? "" : std::string(start["type"]) + " " + std::to_string(int(start["stage"]));
}

// The scenes of a stage played from the world map: the map, the title card, `levels` in their
// order, `results` and the map again.
inline Names FromTheMap(const Names& levels, const std::string& results) {
    Names out = {"SceneMap", "ScenePreLevel"};
    out.insert(out.end(), levels.begin(), levels.end());
    out.insert(out.end(), {results, "SceneMap"});
    return out;
}

// A speed run of stage `index` (from 0) played from the map's special node through `levels` to its
// results, a new record, and back to the map, with no cut-scene played through. Its results.
inline Json ExpectSpeedRun(const Events& events, int index, const Names& levels) {
    EXPECT_EQ(Scenes(events), FromTheMap(levels, "SceneEndingSpeedRun"));
    EXPECT_EQ(RunStart(events), "speed " + std::to_string(index));
    EXPECT_EQ(size_t(Count(events, "level_finished")), levels.size());
    EXPECT_EQ(Count(events, "cutscene", {{"state", "completed"}}), 0) << "a speed run plays no cut-scene through";
    const Json results = Last(events, "results");
    EXPECT_EQ(results.value("kind", ""), "speedrun");
    EXPECT_EQ(results.value("stage", -1), index);
    EXPECT_TRUE(results.value("newRecord", false)) << "a new record";
    return results;
}

// ---- the slot file

inline std::string SavePath(const std::string& dir) { return dir + "/data/vorlanquist_1.dat"; }

// The save file the run left in `dir`'s data folder; a discarded value (and a failure) when it
// cannot be read.
inline Json ReadSave(const std::string& dir) {
    std::string text, error;
    const bool read = NrbfString::Unwrap(ReadAll(SavePath(dir)), text, &error);
    EXPECT_TRUE(read) << SavePath(dir) << ": " << error;
    return read ? Json::parse(text, nullptr, false) : Json(Json::value_t::discarded);
}

// Slot `index` of that file, or null when there is none.
inline Json ReadSlot(const std::string& dir, size_t index = 0) {
    const Json file = ReadSave(dir);
    if (!file.is_object() || !file.contains("saves") || !file["saves"].is_array() || file["saves"].size() <= index)
        return Json();
    return file["saves"][index];
}

inline void WriteSave(const std::string& dir, const Json& file) {
    std::ofstream(SavePath(dir), std::ios::binary) << NrbfString::Wrap(file.dump());
}

// The entry `id` of the slot's list `list` ("levels", "stages", "memos", ...), or null.
inline const Json* Entry(const Json& slot, const std::string& list, const std::string& id) {
    if (!slot.is_object() || !slot.contains(list)) return nullptr;
    for (const Json& item : slot[list])
        if (item["id"] == id) return &item;
    return nullptr;
}

const Json* Entry(Json&& slot, const std::string& list, const std::string& id) = delete;  // would dangle

inline bool Unlocked(const Json& slot, const std::string& list, const std::string& id) {
    const Json* item = Entry(slot, list, id);
    return item && item->value("isUnlocked", false);
}

// Every one of `ids` unlocked in the slot's list `list`.
inline void ExpectUnlocked(const Json& slot, const std::string& list, const Names& ids) {
    for (const std::string& id : ids) EXPECT_TRUE(Unlocked(slot, list, id)) << list << " " << id;
}

// Every one of `levels` beaten in the slot, with the best time and the deaths of its finish in
// the run.
inline void ExpectBeatenAsFinished(const Json& slot, const std::map<std::string, Finish>& finishes,
                                   const Names& levels) {
    for (const std::string& id : levels) {
        SCOPED_TRACE(id);
        const Json* level = Entry(slot, "levels", id);
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE((*level)["isBeaten"].get<bool>());
        const auto finish = finishes.find(id);
        ASSERT_NE(finish, finishes.end()) << "finished in the run";
        EXPECT_NEAR((*level)["bestPlayTime"].get<double>(), finish->second.time, 1e-3);
        EXPECT_EQ((*level)["totalDeaths"].get<int>(), finish->second.deaths);
    }
}

// ---- a slot made before the run

// Slot 0 of a new game in `dir`, then `edit` on its datum.
inline void PrepareSlot(const std::string& dir, const std::function<void(Json&)>& edit) {
    ASSERT_EQ(std::system((Quote(VOVIV_BINARY) + " --headless --scene SceneMap --mode normal --slot 0 --frames 1" +
                           " --data-dir " + Quote(dir + "/data") + " --app-dir " + Quote(dir + "/app") +
                           " >/dev/null 2>&1")
                              .c_str()),
              0);
    Json file = ReadSave(dir);
    ASSERT_TRUE(file.is_object() && file["saves"].is_array() && !file["saves"].empty()) << "a new game in slot 0";
    edit(file["saves"][0]);
    WriteSave(dir, file);
}

// Every level from level1a to `last` beaten without a goldfish (every level, level0 too, when
// `last` is empty); with a best time of 61.5 s in 200 s of play when `timed`.
inline void BeatLevels(Json& slot, const std::string& last, bool timed = true) {
    for (Json& l : slot["levels"]) {
        const std::string id = l["id"];
        if (!last.empty() && !(id >= "level1a" && id <= last)) continue;
        l["isBeaten"] = true;
        l["isBeatenWithoutGoldfish"] = true;
        if (!timed) continue;
        l["bestPlayTime"] = 61.5;
        l["totalPlayTime"] = 200.0;
    }
}

// The stages from stage1 to `last` open, the ones after it shut.
inline void OpenStages(Json& slot, const std::string& last) {
    for (Json& s : slot["stages"]) s["isUnlocked"] = s["id"] <= last;
}

// The levels up to `lastLevel` beaten with their times, the stages up to `lastStage` open.
inline std::function<void(Json&)> BeatenUpTo(const std::string& lastLevel, const std::string& lastStage) {
    return [=](Json& slot) {
        BeatLevels(slot, lastLevel);
        OpenStages(slot, lastStage);
    };
}

// ---- long replays made of the levels' own (scripts/join-replays.py)

// A part of a long replay copied from a level's replay: its scene, whether its scene line says
// "# speed run", its lines without the empty ones at its end.
struct Part {
    std::string scene;
    bool speedRun = false;
    Names lines;
    std::string Own() const { return scene + (speedRun ? "-speedrun" : "") + ".input"; }
};

// The level parts of the long replay `name`, in order: each `scene SceneLevel...` line not marked
// "# own part", with the lines up to the next scene line.
inline std::vector<Part> LevelParts(const std::string& name) {
    std::vector<Part> parts;
    bool in = false;
    for (const std::string& line : Lines(name)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string verb, scene;
        if (words >> verb >> scene && verb == "scene") {
            in = scene.rfind("SceneLevel", 0) == 0 && line.find("# own part") == std::string::npos;
            if (in) parts.push_back({scene, line.find("# speed run") != std::string::npos, {}});
            continue;
        }
        if (in) parts.back().lines.push_back(line);
    }
    for (Part& p : parts)
        while (!p.lines.empty() && p.lines.back().empty()) p.lines.pop_back();
    return parts;
}

// The long replay's level parts are `scenes`, in order, each one its level's own replay (the
// speed-run one for a speed-run part); `noReplay` are level scenes with no replay of their own.
inline void ExpectLevelPartsAreOwnReplays(const std::string& name, const Names& scenes, const Names& noReplay = {}) {
    SCOPED_TRACE(name);
    Names order;
    for (const Part& p : LevelParts(name)) {
        order.push_back(p.scene);
        bool own = true;
        for (const std::string& n : noReplay) own = own && n != p.scene;
        if (!own) continue;
        SCOPED_TRACE(p.scene);
        const Names lines = Lines(p.Own());
        EXPECT_FALSE(lines.empty()) << p.Own() << " is missing or empty";
        EXPECT_EQ(p.lines, lines);
    }
    EXPECT_EQ(order, scenes);
}

// The same for a speed run's long replay, whose every level part says "# speed run".
inline void ExpectLevelPartsAreSpeedRunReplays(const std::string& name, const Names& scenes) {
    for (const Part& p : LevelParts(name)) EXPECT_TRUE(p.speedRun) << name << ": " << p.scene << " says # speed run";
    ExpectLevelPartsAreOwnReplays(name, scenes);
}

}  // namespace replay
