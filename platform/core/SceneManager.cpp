/*
 * Reads scene files, builds them off-stage and switches the engine from one scene to another.
 * Prepare builds and links a scene, and Activate puts it in place of the current one. LoadScene
 * and LoadSceneAsync just note a request in the shared State, which ProcessPending carries out at
 * the end of a frame, while LoadNow prepares and switches within the call. As building comes
 * first, a scene that fails to build does not replace the current one.
 */
#include "platform/core/SceneManager.hpp"

#include <vector>

#include "platform/core/Content.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/EngineAccess.hpp"
#include "platform/core/FileRead.hpp"
#include "platform/core/JsonParse.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Routine.hpp"
#include "platform/core/SceneBuilder.hpp"
#include "platform/core/Template.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"

namespace {
// `roots` owns the objects that `refs` refers to, so the two are kept and dropped together.
struct Prepared {
    std::string name;
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<PendingReference> refs;
};

// An empty `pendingSync` means no direct load is waiting, and a null `pendingAsync` no background
// one. `preparedAsync` holds the background scene between its build and its switch.
struct State {
    std::string active;
    std::string pendingSync;
    std::string pendingAsyncName;
    std::shared_ptr<AsyncOperation> pendingAsync;
    std::unique_ptr<Prepared> preparedAsync;
    int64_t asyncRequestFrame = 0;
    std::vector<std::function<void(const std::string&)>> listeners;
    SceneManager::PreparedHook prepared;
    bool hooked = false;
};

State& S() {
    static State s;
    return s;
}

// The hook must be added once: with two, a background load would be built and switched in at the
// same frame end.
void EnsureHooked() {
    if (S().hooked) return;
    S().hooked = true;
    Engine::Get().AddHook(EnginePhase::FrameEnd, [] { SceneManager::ProcessPending(); });
}

std::string FileOf(std::string_view name) { return "scenes/" + std::string(name) + ".json"; }

void SceneError(std::string_view name, const std::string& reason) {
    Trace::Event("scene_error").Str("name", name).Str("reason", reason);
}

// Reads and builds a scene off-stage. References resolve against the new objects and the
// objects kept across loads.
std::unique_ptr<Prepared> Prepare(std::string_view name, std::string& error, bool toPlay = true) {
    const std::string file = FileOf(name);
    std::string unread;
    auto text = Content::ReadText(file, &unread);
    if (!text) {
        error = FileRead::Missing(Content::PathOf(file))
                    ? "unknown scene '" + std::string(name) + "' (no " + Content::PathOf(file) + ")"
                    : Content::PathOf(file) + ": cannot be read (" + unread + ")";
        return nullptr;
    }
    const std::string where = Content::PathOf(file);
    Json j;
    std::string why;
    if (!JsonParse::Parse(*text, j, &why)) {
        error = where + ": does not parse: " + why;
        return nullptr;
    }
    if (!j.is_object()) {
        error = where + ": expects a JSON object";
        return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "scene" && it.key() != "objects") {
            error = where + ": unknown key '" + it.key() + "'";
            return nullptr;
        }
    // The name inside must match the file's, so a copied scene file that keeps its old name is
    // refused.
    if (!j.contains("scene") || !j["scene"].is_string() || j["scene"].get<std::string>() != name) {
        error = where + ": \"scene\" must be \"" + std::string(name) + "\"";
        return nullptr;
    }
    auto p = std::make_unique<Prepared>();
    p->name = std::string(name);
    // Stands before the builds, as its list of loaded templates goes to the prepared hook after
    // them.
    TemplateRecorder templates;
    if (j.contains("objects")) {
        if (!j["objects"].is_array()) {
            error = where + ": \"objects\" expects a list";
            return nullptr;
        }
        for (auto& od : j["objects"]) {
            auto root = SceneBuilder::Build(od, where, "", nullptr, p->refs, error);
            if (!root) return nullptr;
            p->roots.push_back(std::move(root));
        }
    }
    std::vector<GameObject*> raw;
    for (auto& r : p->roots) raw.push_back(r.get());
    // Of the live objects, just the kept ones may be targets, since the others do not outlast the
    // switch.
    if (!SceneBuilder::Resolve(p->refs, raw, true, error)) return nullptr;
    if (toPlay && S().prepared) S().prepared(raw, templates.loaded);
    return p;
}

// The order matters: the switch hooks run while the old objects still exist, the old scene and its
// ended routines are then cleared out, and `active` is set before the new roots are adopted, so
// code run by the adoption sees the new name.
void Activate(std::unique_ptr<Prepared> p) {
    Engine& eng = Engine::Get();
    eng.RunSceneSwitchHooks(p->name);
    eng.DestroySceneObjects(false);
    eng.RunDeferredDestroys();
    Routines::Compact();
    S().active = p->name;
    EngineAccess::AdoptScene(std::move(p->roots));
    Debug::Log("scene: " + p->name);
    Trace::Event("scene").Str("name", p->name);
    // A copy, so a listener that adds another one does not upset the loop.
    auto listeners = S().listeners;
    for (auto& l : listeners) l(p->name);
}
}  // namespace

// The dropped operation counts as done though its scene was not switched in; `progress_` stays
// where it was.
void SceneManager::DropPendingAsync() {
    // Whoever waits on it goes on.
    State& s = S();
    if (s.pendingAsync) s.pendingAsync->done_ = true;
    s.pendingAsync.reset();
    s.preparedAsync.reset();
}

bool SceneManager::Exists(std::string_view name) { return !name.empty() && Content::Exists(FileOf(name)); }

// Builds the whole scene, runs the prepared hook if there is one, and destroys the result at once.
bool SceneManager::Check(std::string_view name, std::string* error) {
    std::string why;
    if (Prepare(name, why)) return true;
    if (error) *error = why;
    return false;
}

// A second call before the frame ends replaces the first. Just the file's existence is checked
// here; a scene that fails to build is reported as fatal at frame end.
void SceneManager::LoadScene(std::string_view name) {
    EnsureHooked();
    if (!Exists(name)) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it is not among the scenes of the game");
        SceneError(name, "unknown scene");
        return;
    }
    S().pendingSync = std::string(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    EnsureHooked();
    if (!Exists(name)) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it is not among the scenes of the game");
        SceneError(name, "unknown scene");
        // Done at once, so a caller waiting on it goes on with the current scene.
        auto none = std::make_shared<AsyncOperation>();
        none->progress_ = 1.f;
        none->done_ = true;
        return none;
    }
    auto op = std::make_shared<AsyncOperation>();
    // Comes after the existence check, so an unknown name leaves an earlier background load
    // waiting.
    SceneManager::DropPendingAsync();
    S().pendingAsync = op;
    S().pendingAsyncName = std::string(name);
    S().asyncRequestFrame = Time::frameCount();
    return op;
}

const std::string& SceneManager::ActiveSceneName() { return S().active; }

bool SceneManager::IsLoading() { return !S().pendingSync.empty() || S().pendingAsync != nullptr; }

// The switch happens inside the call, so objects of the old scene may be gone when it returns.
// Waiting requests are not cancelled here.
bool SceneManager::LoadNow(std::string_view name, std::string* error) {
    EnsureHooked();
    std::string err;
    auto p = Prepare(name, err);
    if (!p) {
        SceneError(name, err);
        if (error) *error = err;
        return false;
    }
    Activate(std::move(p));
    return true;
}

// A background load needs at least two frame ends: one builds the scene and sets progress to 0.9,
// and a later one switches once `allowSceneActivation` is set.
void SceneManager::ProcessPending() {
    State& s = S();
    if (!s.pendingSync.empty()) {
        // Taken out before the load, so a LoadScene made during the switch stays noted for the
        // next frame end.
        std::string name = std::move(s.pendingSync);
        s.pendingSync.clear();
        // A direct load replaces a background one.
        SceneManager::DropPendingAsync();
        std::string err;
        if (!LoadNow(name, &err)) Engine::Get().ReportFatal(err);
        return;
    }
    if (!s.pendingAsync) return;
    if (!s.preparedAsync) {
        std::string err;
        s.preparedAsync = Prepare(s.pendingAsyncName, err);
        if (!s.preparedAsync) {
            SceneError(s.pendingAsyncName, err);
            SceneManager::DropPendingAsync();
            Engine::Get().ReportFatal(err);
            return;
        }
        s.pendingAsync->progress_ = 0.9f;
        return;
    }
    if (!s.pendingAsync->allowSceneActivation) return;
    // Taken out before Activate, so a LoadSceneAsync made during the switch starts a fresh request
    // and does not mark this one done early.
    auto op = std::move(s.pendingAsync);
    s.pendingAsync.reset();
    auto p = std::move(s.preparedAsync);
    Activate(std::move(p));
    op->progress_ = 1.f;
    op->done_ = true;
}

// The objects live just until `visit` returns, so it must not keep the pointers. Unlike Check,
// this skips the prepared hook.
bool SceneManager::Inspect(std::string_view name, const std::function<void(const std::vector<GameObject*>&)>& visit,
                           std::string* error) {
    std::string why;
    auto p = Prepare(name, why, false);
    if (!p) {
        if (error) *error = why;
        return false;
    }
    std::vector<GameObject*> roots;
    for (auto& r : p->roots) roots.push_back(r.get());
    visit(roots);
    return true;
}

void SceneManager::SetPreparedHook(PreparedHook hook) {
    S().prepared = std::move(hook);
}

void SceneManager::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
    S().listeners.push_back(std::move(listener));
}

// `hooked`, the listeners and the prepared hook stay; clearing `hooked` would make the next load
// add the frame hook again.
void SceneManager::ResetForTests() {
    State& s = S();
    s.active.clear();
    s.pendingSync.clear();
    s.pendingAsync.reset();
    s.preparedAsync.reset();
}
