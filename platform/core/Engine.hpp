#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.hpp"

// One frame, in order:
//   frame begin (scripted input, host callbacks) -> input (this frame's keys, buttons and
//   pointers from what the sources fed) -> after frame begin (UI pointer events, which need
//   this frame's input) -> first starts -> physics steps on scaled time
//   (physics step with its trigger and collision callbacks, physics-step callbacks,
//   routines waiting for a physics step) -> frame callbacks -> routines and delayed calls
//   -> late frame callbacks -> tweens -> render -> deferred destroys -> pending scene switch.
enum class EnginePhase { FrameBegin, Input, AfterFrameBegin, PhysicsStep, AfterLateUpdate, Render, FrameEnd, Count };

class Engine {
public:
    static Engine& Get();

    // One frame of `realDt` seconds of real time.
    void Frame(double realDt);

    // Systems of other platform modules hook into the frame here. Hooks live for the process.
    using Hook = std::function<void()>;
    void AddHook(EnginePhase phase, Hook hook);
    // Called right before scene objects are dropped at a scene switch, and when a scene has loaded.
    void AddSceneSwitchHook(std::function<void(const std::string& newScene)> beforeSwitch);
    void RunSceneSwitchHooks(const std::string& newScene) {
        for (auto& h : sceneSwitchHooks_) h(newScene);
    }

    // The object tree.
    void AdoptRoot(std::unique_ptr<GameObject> go);  // attaches and activates as authored
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    void ForEachObject(const std::function<void(GameObject*)>& fn, bool includeInactive = true) const;

    void Destroy(GameObject* go, float delay = 0);
    void Destroy(Component* c, float delay = 0);
    void DontDestroyOnLoad(GameObject* go);
    // Drops every object that is not kept across loads (a scene switch), or all of them.
    void DestroySceneObjects(bool includeKept);
    void RunDeferredDestroys();

    // The application was paused (sent to the background, minimised, out of focus) or resumed:
    // every active, enabled component hears OnApplicationPause once per change.
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return applicationPaused_; }

    // A quit request from the game or the input script; the runner stops after the frame.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // A content error met while the game runs: the runner stops with it.
    void ReportFatal(const std::string& message);
    const std::string& FatalError() const { return fatal_; }

    // Tests: back to an empty world at time 0, hooks kept.
    void ResetForTests();

    // Live (active and enabled) components of a class, in the order they became live: kept
    // as components come and go, so a query made every frame never searches the scene.
    const std::vector<Component*>& LiveOfType(const ComponentType& type);
    // Bumped whenever a list of the live components of a class changes.
    uint64_t liveVersion() const { return liveVersion_; }
    // Bumped whenever objects already in the tree change their order (reparenting, sibling moves).
    uint64_t orderVersion() const { return orderVersion_; }
    void OrderChanged() { ++orderVersion_; }
    // Whether `a` comes before `b` in scene order (roots in order, a parent before its children).
    bool SceneOrderLess(const GameObject* a, const GameObject* b) const;

    // Engine internals used by GameObject and Component.
    void OnBecameLive(Component* c);      // active and enabled
    void OnBecameNotLive(Component* c);
    uint64_t NextSeq() { return ++seq_; }
    int64_t StepCount() const { return steps_; }
    std::vector<struct PendingInvoke>& Invokes() { return invokes_; }

    // End of the program: the objects' destruction hooks run, then everything is freed.
    void Shutdown();

private:
    Engine() = default;
    ~Engine();
    void MergePending();
    template <class F>
    void ForLive(int list, F&& f, const char* what);
    void RunStarts();
    void RunInvokes();
    void FreeObject(GameObject* go);

    std::vector<std::unique_ptr<GameObject>> roots_;
    // Live components, each list sorted by (order, seq), null where removed: those that
    // override a frame callback, one list a callback, and those still to start.
    struct LiveEntry {
        int order;
        uint64_t seq;
        Component* c;
        bool operator<(const LiveEntry& o) const { return order != o.order ? order < o.order : seq < o.seq; }
    };
    enum { kFixedList, kUpdateList, kLateList, kStartList, kListCount };
    std::vector<LiveEntry> lists_[kListCount];
    bool listsDirty_ = false;
    std::vector<Component*> pending_;  // became live since the last merge
    struct LiveList {
        const ComponentType* type;
        std::vector<Component*> items;
    };
    std::vector<LiveList> liveLists_;
    uint64_t liveVersion_ = 0, orderVersion_ = 0;
    std::vector<Hook> hooks_[static_cast<int>(EnginePhase::Count)];
    std::vector<std::function<void(const std::string&)>> sceneSwitchHooks_;
    struct DelayedDestroy {
        Ref<GameObject> go;
        Ref<Component> c;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    std::vector<struct PendingInvoke> invokes_;
    uint64_t seq_ = 0;
    int64_t steps_ = 0;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    bool applicationPaused_ = false;
    bool tearingDown_ = false;
    std::string fatal_;
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class Component;
    friend struct EngineAccess;
};

struct PendingInvoke {
    Ref<Component> target;
    std::string name;
    double due;
    float rate;  // <= 0: once
    int64_t startFrame;
    bool cancelled = false;
};

// Unity-style free functions.
void Destroy(GameObject* go, float delay = 0);
void Destroy(Component* c, float delay = 0);
void DontDestroyOnLoad(GameObject* go);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    Engine::Get().ForEachObject([&](GameObject* g) {
        if (found || g->isDestroyPending()) return;
        if (!includeInactive && !g->activeInHierarchy()) return;
        found = g->GetComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    Engine::Get().ForEachObject([&](GameObject* g) {
        if (g->isDestroyPending()) return;
        if (!includeInactive && !g->activeInHierarchy()) return;
        for (T* t : g->GetComponents<T>()) out.push_back(t);
    });
    return out;
}

// The live components of a declared class, in the order they became live.
template <TypedComponent T>
std::vector<T*> LiveComponentsOf() {
    const std::vector<Component*>& live = Engine::Get().LiveOfType(T::kType);
    std::vector<T*> out;
    out.reserve(live.size());
    for (Component* c : live) out.push_back(static_cast<T*>(c));
    return out;
}

// Active and enabled components implementing an interface, in scene order.
template <class I>
std::vector<I*> FindActiveImplementing() {
    std::vector<I*> out;
    Engine::Get().ForEachObject(
        [&](GameObject* g) {
            if (g->isDestroyPending() || !g->activeInHierarchy()) return;
            for (auto& c : g->components())
                if (c->enabled())
                    if (auto* i = dynamic_cast<I*>(c.get())) out.push_back(i);
        },
        false);
    return out;
}
