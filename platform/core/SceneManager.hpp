#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GameObject;
class Template;

// A scene being loaded in the background. Progress stops at 0.9 until activation is allowed.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
};

// Scenes are content files, content/scenes/NAME.json, loaded by name.
class SceneManager {
public:
    // Takes effect at the end of the frame: old objects are destroyed with their routines and
    // delayed calls. An unknown name logs an error and keeps the current scene.
    static void LoadScene(std::string_view name);
    // An unknown name is logged and gives an operation that is already done.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static const std::string& ActiveSceneName();
    static bool Exists(std::string_view name);
    // Reads and builds the scene off-stage and drops it: false with the first problem, as
    // loading it would report.
    static bool Check(std::string_view name, std::string* error);
    static bool IsLoading();

    // Loads at once (the runner's first scene, tests). False with the reason on failure;
    // the current scene is then kept.
    static bool LoadNow(std::string_view name, std::string* error = nullptr);

    // Builds a scene off-stage for a content check and shows `visit` its root objects: nothing
    // is activated, no creation callback runs, the objects are gone when it returns. False with
    // the reason when the scene does not build.
    static bool Inspect(std::string_view name, const std::function<void(const std::vector<GameObject*>&)>& visit,
                        std::string* error = nullptr);

    static void AddSceneLoadedListener(std::function<void(const std::string&)> listener);
    // Sees a scene's objects once they are built and before they start, with the templates its
    // objects name; for a background load that is while the loading scene still shows
    // (rendering makes the scene's art ready).
    using PreparedHook = std::function<void(const std::vector<GameObject*>&, const std::vector<Template>&)>;
    static void SetPreparedHook(PreparedHook hook);
    // End of frame: carries out a pending switch. The engine calls it.
    static void ProcessPending();
    static void ResetForTests();
    // A background load given up (for another, or at the program's end): done, its scene
    // never activated.
    static void DropPendingAsync();
};
