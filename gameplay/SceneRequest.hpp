#pragma once
#include <string>

#include "platform/core/Math.hpp"

// The hand-over to another scene: the wanted scene is written for the loading scene, which
// loads it; the leaving scene's fade colour goes with it. Every scene change goes through here.
struct SceneRequest {
    std::string next;     // the wanted scene
    std::string loading;  // the loading scene in between; empty loads `next` at once
    Color color;          // the fade colour, for the trace

    // Writes `next`, traces the request as "scene_request" and loads the first scene.
    void Send() const;
    // A plain load with no hand-over (the splash's and the plain level manager's), not traced.
    static void LoadNow(const std::string& scene);
};

// "#RRGGBB" of a colour, for the trace.
std::string ColorHex(Color c);
