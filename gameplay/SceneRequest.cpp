/*
 * Stores the wanted scene's name in a global for the next scene to read, traces the request, then
 * starts the load.
 */
#include "gameplay/SceneRequest.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/SceneManager.hpp"
#include "platform/core/Trace.hpp"
#include "state/Globals.hpp"

std::string ColorHex(Color c) {
    // Clamping first keeps a channel to two hex digits: 0.5 gives 127.5, which rounds to 128, or
    // 80.
    auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

void SceneRequest::Send() const {
    Globals::nextSceneName = next;
    {
        auto ev = Trace::Event("scene_request");
        ev.Str("next", next);
        if (loading.empty())
            ev.Null("loading");
        else
            ev.Str("loading", loading);
        ev.Str("color", ColorHex(color));
    }
    SceneManager::LoadScene(loading.empty() ? next : loading);
}

void SceneRequest::LoadNow(const std::string& scene) { SceneManager::LoadScene(scene); }
