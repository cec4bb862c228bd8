/*
 * Turns a requested scene name into one that can be loaded, then loads it while the current scene
 * keeps running, holding activation back until progress reaches 0.9.
 */
#include "screens/SceneFlow.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/SceneManager.hpp"

namespace SceneFlow {

std::string ResolveNext(const std::string& name) {
    if (name.empty()) return "SceneMainMenu";
    if (SceneManager::Exists(name)) return name;
    Debug::LogError("Loading: no scene \"" + name + "\" in the build; going to SceneMainMenu");
    return "SceneMainMenu";
}

}  // namespace SceneFlow

Routine LoadInBackground(std::string name, bool pollAfterActivation) {
    auto op = SceneManager::LoadSceneAsync(SceneFlow::ResolveNext(name));
    // No operation means no scene change: the routine simply ends.
    if (!op) co_return;
    op->allowSceneActivation = false;
    while (true) {
        if (op->isDone()) co_return;
        if (op->progress() >= 0.9f) {
            op->allowSceneActivation = true;
            // Without polling, an awaiting caller resumes here, possibly before the load reports
            // done.
            if (!pollAfterActivation) co_return;
        }
        co_await NextFrame{};
    }
}
