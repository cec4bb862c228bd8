#include "screens/SceneFlow.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gameplay/QAVLevelManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneManager.hpp"
#include "state/Globals.hpp"

namespace SceneFlow {

std::string ColorHex(Color c) {
    auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

std::string ResolveNext(const std::string& name) {
    if (name.empty()) return "SceneMainMenu";
    if (SceneManager::Exists(name)) return name;
    Debug::LogError("Loading: no scene \"" + name + "\" in the build; going to SceneMainMenu");
    return "SceneMainMenu";
}

void LoadLoadingScene(const std::string& next, const std::string& loading, Color color) {
    Globals::nextSceneName = next;
    QAVLevelManager::TraceSceneRequest(next, loading, color);
    SceneManager::LoadScene(loading);
}

}  // namespace SceneFlow

Routine LoadInBackground(std::string name, bool pollAfterActivation) {
    auto op = SceneManager::LoadSceneAsync(SceneFlow::ResolveNext(name));
    if (!op) co_return;
    op->allowSceneActivation = false;
    while (true) {
        if (op->isDone()) co_return;
        if (op->progress() >= 0.9f) {
            op->allowSceneActivation = true;
            if (!pollAfterActivation) co_return;
        }
        co_await NextFrame{};
    }
}
