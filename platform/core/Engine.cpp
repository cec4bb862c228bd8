/*
 * Runs the frame loop and owns the object tree, the lists of live components, the delayed calls
 * and the destroy queues. A component that becomes live waits in pending_ until MergePending sorts
 * it into the per-callback lists; Frame then walks those lists in a fixed order between its hooks.
 * Entries are removed by nulling them, so a callback can switch components off while a list is
 * being walked. Destroys are queued and carried out late in the frame.
 */
#include "platform/core/Engine.hpp"

#include <algorithm>
#include <exception>

#include "platform/core/EngineAccess.hpp"
#include "platform/core/Guard.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Routine.hpp"
#include "platform/core/Time.hpp"

Engine& Engine::Get() {
    static Engine engine;
    return engine;
}

void Engine::AddHook(EnginePhase phase, Hook hook) { hooks_[static_cast<int>(phase)].push_back(std::move(hook)); }

void Engine::AddSceneSwitchHook(std::function<void(const std::string&)> hook) {
    sceneSwitchHooks_.push_back(std::move(hook));
}

void Engine::AdoptRoot(std::unique_ptr<GameObject> go) {
    std::vector<std::unique_ptr<GameObject>> one;
    one.push_back(std::move(go));
    EngineAccess::AdoptScene(std::move(one));
}

void Engine::ForEachObject(const std::function<void(GameObject*)>& fn, bool includeInactive) const {
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        // An inactive object hides its whole subtree, so the walk doesn't go down into it.
        if (!includeInactive && !g->activeInHierarchy()) return;
        fn(g);
        for (size_t i = 0; i < g->children_.size(); ++i) walk(g->children_[i].get());
    };
    for (size_t i = 0; i < roots_.size(); ++i) walk(roots_[i].get());
}

void Engine::OnBecameLive(Component* c) {
    c->listed_ = true;
    c->enableFrame_ = Time::frameCount();
    c->slotPending_ = true;
    c->slot_ = pending_.size();
    pending_.push_back(c);
    for (LiveList& l : liveLists_)
        if (c->TypeOf().IsA(*l.type)) {
            l.items.push_back(c);
            ++liveVersion_;
        }
}

const std::vector<Component*>& Engine::LiveOfType(const ComponentType& type) {
    for (LiveList& l : liveLists_)
        if (l.type == &type) return l.items;
    // First asked for: gathered once from what is live now, then kept as components come and go.
    LiveList l{&type, {}};
    ForEachObject([&](GameObject* g) {
        for (auto& c : g->components_)
            if (c->listed_ && c->TypeOf().IsA(type)) l.items.push_back(c.get());
    });
    // OnBecameLive appends in order of enabling; sorting by frame gives a fresh list nearly the
    // same order, with ties left in tree order.
    std::stable_sort(l.items.begin(), l.items.end(),
                     [](const Component* a, const Component* b) { return a->enableFrame_ < b->enableFrame_; });
    liveLists_.push_back(std::move(l));
    ++liveVersion_;
    return liveLists_.back().items;
}

bool Engine::SceneOrderLess(const GameObject* a, const GameObject* b) const {
    // Sibling indices from the root down; a prefix (an ancestor) comes first.
    auto path = [this](const GameObject* g) {
        std::vector<size_t> out;
        for (; g; g = g->parent_) {
            const auto& list = g->parent_ ? g->parent_->children_ : roots_;
            size_t i = 0;
            while (i < list.size() && list[i].get() != g) ++i;
            out.push_back(i);
        }
        std::reverse(out.begin(), out.end());
        return out;
    };
    // Vectors compare element by element: for the first child of the third root, {2, 0} comes
    // after its parent {2} and before its sibling {2, 1}.
    return path(a) < path(b);
}

void Engine::OnBecameNotLive(Component* c) {
    c->listed_ = false;
    if (tearingDown_) return;
    for (LiveList& l : liveLists_)
        if (auto it = std::find(l.items.begin(), l.items.end(), c); it != l.items.end()) {
            l.items.erase(it);
            ++liveVersion_;
        }
    // Its slot says where it waits: switching off many pooled objects costs no search.
    if (c->slotPending_) {
        if (c->slot_ < pending_.size() && pending_[c->slot_] == c) pending_[c->slot_] = nullptr;
        return;
    }
    const LiveEntry key{c->order_, c->seq_, c};
    for (auto& list : lists_) {
        auto e = std::lower_bound(list.begin(), list.end(), key);
        if (e != list.end() && e->c == c) {
            // Nulled in place because ForLive or RunStarts may be walking this list by index;
            // erasing would shift entries they have yet to reach. MergePending removes the holes.
            e->c = nullptr;
            listsDirty_ = true;
        }
    }
}

void Engine::MergePending() {
    if (listsDirty_) {
        for (auto& list : lists_) std::erase_if(list, [](const LiveEntry& e) { return !e.c; });
        listsDirty_ = false;
    }
    if (pending_.empty()) return;
    // (order, seq) is unique, so one sorted merge a list keeps the order of inserting one by one.
    std::vector<LiveEntry> fresh[kListCount];
    for (Component* c : pending_) {
        if (!c || !c->listed_) continue;
        c->slotPending_ = false;
        const LiveEntry e{c->order_, c->seq_, c};
        const unsigned callbacks = c->FrameCallbacks();
        if (callbacks & kFixedUpdateCallback) fresh[kFixedList].push_back(e);
        if (callbacks & kUpdateCallback) fresh[kUpdateList].push_back(e);
        if (callbacks & kLateUpdateCallback) fresh[kLateList].push_back(e);
        if (!c->started_) fresh[kStartList].push_back(e);
    }
    pending_.clear();
    for (int i = 0; i < kListCount; ++i) {
        if (fresh[i].empty()) continue;
        std::sort(fresh[i].begin(), fresh[i].end());
        auto& l = lists_[i];
        // mid is where the old sorted run ends and the new one begins. With keys 1, 4, 9 and fresh
        // 3, 5, mid is 3 and the merge gives 1, 3, 4, 5, 9.
        size_t mid = l.size();
        l.insert(l.end(), fresh[i].begin(), fresh[i].end());
        std::inplace_merge(l.begin(), l.begin() + static_cast<std::ptrdiff_t>(mid), l.end());
    }
}

template <class F>
void Engine::ForLive(int list, F&& f, const char* what) {
    const int64_t frame = Time::frameCount();
    auto& l = lists_[list];
    for (size_t i = 0; i < l.size(); ++i) {
        Component* c = l[i].c;
        // A component enabled in frame 12 gets its first callback in frame 13 at the earliest, and
        // not before its Start. The entry is read afresh at each step since an earlier callback
        // may have nulled it.
        if (!c || !c->started_ || c->enableFrame_ >= frame) continue;
        GuardedCall(c, what, [&] { f(c); });
    }
}

void Engine::RunStarts() {
    const int64_t frame = Time::frameCount();
    auto& l = lists_[kStartList];
    for (size_t i = 0; i < l.size(); ++i) {
        Component* c = l[i].c;
        if (!c || c->started_ || c->enableFrame_ >= frame) continue;
        // Destroyed before it ever ran (a duplicate singleton from its Awake): no first start.
        bool doomed = c->destroyPending_;
        for (GameObject* g = c->go_; g && !doomed; g = g->parent_) doomed = g->destroyPending_;
        if (doomed) continue;
        // Set before the call: should Start switch the component off and on again, MergePending
        // mustn't queue a second Start.
        c->started_ = true;
        GuardedCall(c, "Start", [c] { c->Start(); });
    }
    // Started ones leave the list (a Start may have added to it meanwhile only through pending_).
    std::erase_if(l, [](const LiveEntry& e) { return !e.c || e.c->started_; });
}

void Engine::RunInvokes() {
    const int64_t frame = Time::frameCount();
    const double now = Time::frameTimeExact();
    for (size_t i = 0; i < invokes_.size(); ++i) {
        PendingInvoke& inv = invokes_[i];
        // startFrame holds back calls added during this very loop, and the small margin lets a due
        // time missed by rounding still count.
        if (inv.cancelled || frame <= inv.startFrame || now + 1e-6 < inv.due) continue;
        Component* target = inv.target.get();
        if (!target) {
            inv.cancelled = true;
            continue;
        }
        // The handler may add invokes and reallocate invokes_, so inv is updated before the call
        // and not touched after it; the name is copied for the same reason.
        std::string name = inv.name;
        // The next due time builds on the last one, not on now, so late frames cause no drift: due
        // 2.0 at rate 0.5 gives 2.5 even if now is 2.1. An entry fires at most once a frame, so
        // one that lags catches up over several frames.
        if (inv.rate > 0)
            inv.due += inv.rate;
        else
            inv.cancelled = true;
        if (!target->Call(name))
            Debug::LogError("Trying to Invoke method: " + std::string(target->ClassName()) + "." + name +
                            " couldn't be called.");
    }
    std::erase_if(invokes_, [](const PendingInvoke& p) { return p.cancelled; });
}

void Engine::Frame(double realDt) {
    Time::BeginFrame(realDt);
    for (auto& h : hooks_[static_cast<int>(EnginePhase::FrameBegin)]) h();
    for (auto& h : hooks_[static_cast<int>(EnginePhase::Input)]) h();
    for (auto& h : hooks_[static_cast<int>(EnginePhase::AfterFrameBegin)]) h();

    MergePending();
    RunStarts();

    fixedAccumulator_ += Time::deltaTime();
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 stays for the next frame.
    // The margin of 1e-7 keeps rounding from putting off a step that is due.
    while (fixedAccumulator_ + 1e-7 >= Time::fixedDeltaTime()) {
        fixedAccumulator_ -= Time::fixedDeltaTime();
        ++steps_;
        Time::BeginFixedStep();
        for (auto& h : hooks_[static_cast<int>(EnginePhase::PhysicsStep)]) h();
        ForLive(kFixedList, [](Component* c) { c->FixedUpdate(); }, "FixedUpdate");
        Routines::ResumePhysicsWaits();
        Time::EndFixedStep();
        // Once a step has stopped time, the remaining steps of this frame are dropped instead of
        // running while paused.
        if (Time::timeScale() <= 0) {
            fixedAccumulator_ = 0;
            break;
        }
    }

    ForLive(kUpdateList, [](Component* c) { c->Update(); }, "Update");
    // Waiting routines go on after the updates and before invokes and late updates, so LateUpdate
    // sees the results of all three.
    Routines::ResumeFrameWaits();
    RunInvokes();
    ForLive(kLateList, [](Component* c) { c->LateUpdate(); }, "LateUpdate");
    for (auto& h : hooks_[static_cast<int>(EnginePhase::AfterLateUpdate)]) h();
    for (auto& h : hooks_[static_cast<int>(EnginePhase::Render)]) h();

    RunDeferredDestroys();
    for (auto& h : hooks_[static_cast<int>(EnginePhase::FrameEnd)]) h();
    // A second pass for what the FrameEnd hooks destroyed, so it doesn't live on into the next
    // frame.
    RunDeferredDestroys();
    Routines::Compact();
    MergePending();
}

void Engine::Destroy(GameObject* go, float delay) {
    if (!go || go->destroyPending_) return;
    // A delayed destroy leaves destroyPending_ unset until it falls due, so an immediate destroy
    // asked for meanwhile still goes through.
    if (delay > 0) {
        delayedDestroys_.push_back({Ref<GameObject>(go), {}, Time::frameTimeExact() + delay});
        return;
    }
    go->destroyPending_ = true;
    destroyQueue_.push_back(go);
}

void Engine::Destroy(Component* c, float delay) {
    if (!c || c->destroyPending_) return;
    if (delay > 0) {
        delayedDestroys_.push_back({{}, Ref<Component>(c), Time::frameTimeExact() + delay});
        return;
    }
    c->destroyPending_ = true;
    destroyComponentQueue_.push_back(c);
}

void Engine::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    GameObject* root = go;
    while (root->parent_) root = root->parent_;
    if (root != go) Debug::LogWarning("DontDestroyOnLoad only works for root objects: applied to " + root->name);
    // DestroySceneObjects looks at the flag on roots only, so marking a child would have no
    // effect.
    root->keepAcrossLoads_ = true;
}

void Engine::FreeObject(GameObject* go) {
    // Disable, then the destruction hooks, parents before children.
    std::vector<GameObject*> tree;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        tree.push_back(g);
        for (auto& ch : g->children_) collect(ch.get());
    };
    collect(go);
    // The whole tree is marked before the teardown callbacks run, so a Destroy call on one of
    // these objects from a callback does nothing.
    for (GameObject* g : tree) g->destroyPending_ = true;
    std::vector<Ref<Component>> doomed;
    for (GameObject* g : tree)
        for (auto& c : g->components_) doomed.emplace_back(c.get());
    EngineAccess::TearDown(doomed, Teardown::Destroy);
    for (GameObject* g : tree) g->activeCached_ = false;

    auto& owner = go->parent_ ? go->parent_->children_ : roots_;
    auto it = std::find_if(owner.begin(), owner.end(), [&](auto& p) { return p.get() == go; });
    if (it != owner.end()) {
        // Taken out of the list before it dies, so code run by its destruction finds no half-dead
        // entry there.
        std::unique_ptr<GameObject> dying = std::move(*it);
        owner.erase(it);
        dying.reset();
    }
}

void Engine::RunDeferredDestroys() {
    const double now = Time::frameTimeExact();
    for (size_t i = 0; i < delayedDestroys_.size(); ++i) {
        auto& d = delayedDestroys_[i];
        if (now + 1e-6 < d.due) continue;
        if (GameObject* g = d.go.get()) Destroy(g, 0);
        if (Component* c = d.c.get()) Destroy(c, 0);
        d.due = -1;
        d.go = nullptr;
        d.c = nullptr;
    }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return d.due < 0; });

    // The queues hold handles: a teardown may free what a later entry names.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        std::vector<Ref<Component>> comps;
        // Swapped out so that destroys asked for by teardown callbacks go into an empty queue; the
        // outer loop takes them up in the same call.
        comps.swap(destroyComponentQueue_);
        for (auto& r : comps) {
            if (!r) continue;
            EngineAccess::TearDown({r}, Teardown::Destroy);
            Component* c = r.get();
            if (!c) continue;
            auto& list = c->go_->components_;
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) {
                std::unique_ptr<Component> dying = std::move(*it);
                list.erase(it);
                dying->EndLife();
            }
        }
        std::vector<Ref<GameObject>> objs;
        objs.swap(destroyQueue_);
        for (auto& r : objs)
            if (GameObject* g = r.get()) FreeObject(g);
    }
}

void Engine::DestroySceneObjects(bool includeKept) {
    // Handles are gathered first because FreeObject changes roots_, and one teardown may free
    // another root.
    std::vector<Ref<GameObject>> doomed;
    for (auto& r : roots_)
        if (includeKept || !r->keepAcrossLoads_) doomed.emplace_back(r.get());
    for (auto& r : doomed)
        if (GameObject* g = r.get()) FreeObject(g);
    // Delayed calls and destroys of the old scene go with it.
    std::erase_if(invokes_, [](const PendingInvoke& p) { return !p.target; });
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.go && !d.c; });
}

Engine::~Engine() {
    // Component destructors reach OnBecameNotLive while roots_ is emptied; the flag makes it
    // return before it touches the lists.
    tearingDown_ = true;
    roots_.clear();
}

void Engine::Shutdown() {
    // Quit callbacks run while the whole scene still exists; only then is everything freed, kept
    // objects included.
    ForEachObject([](GameObject* g) {
        for (auto& c : g->components_) GuardedCall(c.get(), "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    });
    DestroySceneObjects(true);
    RunDeferredDestroys();
    Routines::Clear();
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused == applicationPaused_) return;
    applicationPaused_ = paused;
    // Gathered before the first call, since a callback may destroy objects or change the tree; a
    // hearer freed meanwhile is skipped.
    std::vector<Ref<Component>> hearers;
    ForEachObject(
        [&](GameObject* g) {
            for (auto& c : g->components_)
                if (c->awoken_ && c->isActiveAndEnabled()) hearers.emplace_back(c.get());
        },
        false);
    for (auto& r : hearers)
        if (Component* c = r.get()) GuardedCall(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void Engine::ReportFatal(const std::string& message) {
    // The first message is kept as the cause; later ones are only logged.
    if (fatal_.empty()) fatal_ = message;
    Debug::LogError(message);
    quitRequested_ = true;
}

void Engine::ResetForTests() {
    DestroySceneObjects(true);
    RunDeferredDestroys();
    destroyQueue_.clear();
    destroyComponentQueue_.clear();
    delayedDestroys_.clear();
    invokes_.clear();
    Routines::Clear();
    for (auto& list : lists_) list.clear();
    pending_.clear();
    // The lists keep their types and lose only their items, so OnBecameLive goes on filling them
    // for types already asked for.
    for (LiveList& l : liveLists_) l.items.clear();
    ++liveVersion_;
    listsDirty_ = false;
    Time::Reset();
    steps_ = 0;
    fixedAccumulator_ = 0;
    quitRequested_ = false;
    applicationPaused_ = false;
    fatal_.clear();
    for (auto& h : sceneSwitchHooks_) h("");
}

void Destroy(GameObject* go, float delay) { Engine::Get().Destroy(go, delay); }
void Destroy(Component* c, float delay) { Engine::Get().Destroy(c, delay); }
void DontDestroyOnLoad(GameObject* go) { Engine::Get().DontDestroyOnLoad(go); }
