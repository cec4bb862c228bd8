/*
 * Keeps each object's cached active state in step with the tree and runs the component hooks that
 * follow from a change. SetActive, SetParent and adoption under a parent in the scene go through
 * Propagate, which activates or deactivates one object at a time, parent before children. A loaded
 * scene instead has its states set in one pass and its hooks run in a second. Hooks may switch,
 * add or destroy things midway, so loops here re-read flags, walk by index or hold handles.
 * Messages and finds rely on the same cached state.
 */
#include "platform/core/GameObject.hpp"

#include <algorithm>
#include <exception>

#include "platform/core/Engine.hpp"
#include "platform/core/EngineAccess.hpp"
#include "platform/core/Guard.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"

namespace {
// Brings the cached active state of `go` and its subtree up to date, calling the hooks.
void Propagate(GameObject* go, bool parentActive) {
    // An object waiting to be destroyed counts as inactive, and so does everything below it.
    bool now = parentActive && go->activeSelf() && !go->isDestroyPending();
    bool was = go->activeInHierarchy();
    if (now && !was) EngineAccess::Activate(go);
    if (!now && was) EngineAccess::Deactivate(go);
    // Children may change while hooks run: walk by index.
    Transform& t = go->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        Transform* ch = t.GetChild(i);
        // activeSelf is read again because a hook above may have switched this object off; its
        // children must then not be activated.
        if (ch) Propagate(ch->gameObject(), now && go->activeSelf());
    }
}
}  // namespace

void EngineAccess::Awaken(Component* c) {
    if (c->awoken_) return;
    // Set before the call, so an Awake that switches its object off and on again does not run
    // twice.
    c->awoken_ = true;
    GuardedCall(c, "Awake", [&] { c->Awake(); });
}

void EngineAccess::Enable(Component* c) {
    // A component goes live only when it is enabled, not being destroyed and on an active object.
    // The listed_ test makes a repeated call harmless, which the activation loops count on.
    if (c->listed_ || !c->enabled_ || c->destroyPending_ || !c->go_->activeCached_) return;
    Engine::Get().OnBecameLive(c);
    GuardedCall(c, "OnEnable", [&] { c->OnEnable(); });
}

void EngineAccess::Disable(Component* c) {
    if (!c->listed_) return;
    Engine::Get().OnBecameNotLive(c);
    GuardedCall(c, "OnDisable", [&] { c->OnDisable(); });
}

void EngineAccess::TearDown(const std::vector<Ref<Component>>& comps, Teardown how) {
    // By handle: a hook may destroy what comes after it.
    for (auto& r : comps) {
        if (Component* c = r.get()) {
            if (how == Teardown::Silent) {
                if (c->listed_) Engine::Get().OnBecameNotLive(c);
            } else {
                Disable(c);
            }
        }
        // Resolved a second time because OnDisable may have freed the component. Routines and
        // delayed calls end even for a component that was never live.
        if (Component* c = r.get()) {
            c->StopAllCoroutines();
            c->CancelInvoke();
        }
    }
    if (how != Teardown::Destroy) return;
    // A second pass, so every OnDisable in the batch comes before the first OnDestroy. A component
    // that never had its Awake gets no OnDestroy.
    for (auto& r : comps)
        if (Component* c = r.get())
            if (c->awoken_) GuardedCall(c, "OnDestroy", [c] { c->OnDestroy(); });
}

void EngineAccess::Activate(GameObject* go) {
    // Set before the loop, so a component added by an Awake is woken and enabled at once in
    // Attach; when the loop reaches it, both calls return early.
    go->activeCached_ = true;
    // Index loop: Awake may add components to this object.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (!go->activeCached_) return;  // a callback switched the object off again
        Awaken(c);
        if (go->activeCached_) Enable(c);
    }
}

void EngineAccess::Deactivate(GameObject* go) {
    // Cleared before the hooks, so a component attached during an OnDisable stays asleep until the
    // next activation.
    go->activeCached_ = false;
    std::vector<Ref<Component>> comps;
    for (auto& c : go->components_) comps.emplace_back(c.get());
    TearDown(comps, Teardown::Disable);
}

Component* EngineAccess::Attach(GameObject* go, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    go->Attach(std::move(c));
    return raw;
}

GameObject* EngineAccess::AddChild(GameObject* parent, std::unique_ptr<GameObject> child) {
    GameObject* raw = child.get();
    raw->parent_ = parent;
    raw->transform_.Invalidate();
    parent->children_.push_back(std::move(child));
    return raw;
}

void EngineAccess::AdoptScene(std::vector<std::unique_ptr<GameObject>> roots) {
    Engine& eng = Engine::Get();
    std::vector<Ref<GameObject>> order;
    // First pass: flags only, no hooks. An active root with a switched-off child and a switched-on
    // grandchild gives true, false, false.
    std::function<void(GameObject*, bool)> place = [&](GameObject* g, bool parentActive) {
        g->inScene_ = true;
        g->activeCached_ = parentActive && g->activeSelf_;
        order.emplace_back(g);
        for (auto& ch : g->children_) place(ch.get(), g->activeCached_);
    };
    for (auto& r : roots) {
        GameObject* raw = r.get();
        raw->parent_ = nullptr;
        raw->transform_.Invalidate();
        eng.roots_.push_back(std::move(r));
        place(raw, true);
    }
    // Creation steps in scene order; a step may switch objects on or off meanwhile.
    for (auto& ref : order) {
        GameObject* g = ref.get();
        // An object switched off by an earlier step is skipped, and its components wake when it is
        // next activated. One switched on early has already run its hooks, so the calls below do
        // nothing for it.
        if (!g || !g->activeCached_ || g->destroyPending_) continue;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            if (!g->activeCached_) break;
            Component* c = g->components_[i].get();
            Awaken(c);
            if (g->activeCached_) Enable(c);
        }
    }
}

// Live lists sort by execution order and then by sequence number, so components of equal order run
// parent first, then children depth-first.
void EngineAccess::Renumber(GameObject* root) {
    for (auto& c : root->components_) c->seq_ = Engine::Get().NextSeq();
    for (auto& ch : root->children_) Renumber(ch.get());
}

GameObject* EngineAccess::Adopt(std::unique_ptr<GameObject> tree, GameObject* parent) {
    GameObject* raw = tree.get();
    if (!parent) {
        Engine::Get().AdoptRoot(std::move(tree));
        return raw;
    }
    raw->parent_ = parent;
    raw->transform_.Invalidate();
    parent->children_.push_back(std::move(tree));
    // The whole tree is marked before any hook runs, since SetActive on an unmarked object records
    // the flag without propagating it.
    std::function<void(GameObject*)> mark = [&](GameObject* g) {
        g->inScene_ = true;
        for (auto& ch : g->children_) mark(ch.get());
    };
    mark(raw);
    if (parent->inScene_) Propagate(raw, parent->activeInHierarchy());
    return raw;
}

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
    // Children first, then our components; each ends its life so handles read empty.
    children_.clear();
    std::vector<Ref<Component>> comps;
    for (auto& c : components_) comps.emplace_back(c.get());
    // Silent: freeing runs neither OnDisable nor OnDestroy, but live lists, routines and delayed
    // calls let go of the components. It must come before EndLife, after which the handles read
    // empty and the teardown would skip them.
    EngineAccess::TearDown(comps, Teardown::Silent);
    for (auto& c : components_) c->EndLife();
    components_.clear();
    EndLife();
}

GameObject* GameObject::Create(std::string n) {
    auto go = std::make_unique<GameObject>(std::move(n));
    GameObject* raw = go.get();
    Engine::Get().AdoptRoot(std::move(go));
    return raw;
}

bool GameObject::activeInHierarchy() const { return activeCached_; }

// Only the flag on the topmost ancestor counts; one set on a child has no effect here.
bool GameObject::keptAcrossLoads() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->keepAcrossLoads_;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    // Outside the scene only the authored flag changes; adoption turns it into the cached state
    // and runs the hooks.
    if (!inScene_) return;
    bool parentActive = parent_ ? parent_->activeInHierarchy() : true;
    Propagate(this, parentActive);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Owner, sequence number and order must be in place before the component goes live: Enable
    // reads the owner, and the live lists sort by the other two.
    raw->go_ = this;
    raw->seq_ = Engine::Get().NextSeq();
    raw->order_ = raw->ExecutionOrder();
    components_.push_back(std::move(c));
    if (activeCached_) {
        EngineAccess::Awaken(raw);
        if (activeCached_) EngineAccess::Enable(raw);
    }
}

Component* GameObject::AddComponentByName(std::string_view className) {
    auto c = ComponentRegistry::Create(className);
    if (!c) return nullptr;
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

// Returns how many components had a handler, each counted before its handler runs. Disabled
// components receive messages too; only those being destroyed are passed over. The size is read
// each round, so a component added by a handler is also reached.
int GameObject::DeliverMessage(std::string_view msg, const MessageArg& arg) {
    int n = 0;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyPending_) continue;
        const MessageTable* table = c->Messages();
        if (!table) continue;
        const MessageTable::Handler* h = table->Find(msg);
        if (!h) continue;
        ++n;
        // Copied to a string because a string_view need not end in a null character.
        GuardedCall(c, std::string(msg).c_str(), [&] { (*h)(*c, arg); });
    }
    return n;
}

namespace {
void MissingReceiver(std::string_view msg, const GameObject* go) {
    Debug::LogError("SendMessage " + std::string(msg) + " has no receiver! (sent from " + go->Path() + ")");
}
}  // namespace

void GameObject::SendMessage(std::string_view msg, const MessageArg& arg, bool require) {
    // An inactive object delivers nothing, so a required message is reported as having no
    // receiver.
    int n = activeCached_ ? DeliverMessage(msg, arg) : 0;
    if (require && n == 0) MissingReceiver(msg, this);
}

void GameObject::SendMessageUpwards(std::string_view msg, const MessageArg& arg, bool require) {
    int n = 0;
    for (GameObject* g = this; g; g = g->parent_)
        if (g->activeCached_) n += g->DeliverMessage(msg, arg);
    if (require && n == 0) MissingReceiver(msg, this);
}

void GameObject::BroadcastMessage(std::string_view msg, const MessageArg& arg, bool require) {
    int n = 0;
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        // An inactive object cuts off its whole subtree.
        if (!g->activeCached_) return;
        n += g->DeliverMessage(msg, arg);
        for (size_t i = 0; i < g->children_.size(); ++i) walk(g->children_[i].get());
    };
    walk(this);
    if (require && n == 0) MissingReceiver(msg, this);
}

std::string GameObject::Path() const {
    std::string p = name;
    for (const GameObject* g = parent_; g; g = g->parent_) p = g->name + "/" + p;
    return p;
}

GameObject* GameObject::Find(std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    if (slash != std::string_view::npos) {
        // "/UI/Panel/Title" looks for "Panel/Title" under a root named "UI". Roots may share a
        // name, so a miss under one moves on to the next.
        std::string_view rootName = path.substr(0, slash);
        for (auto& r : Engine::Get().Roots()) {
            if (r->name != rootName || r->destroyPending_) continue;
            Transform* t = r->transform().Find(path.substr(slash + 1));
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    Engine::Get().ForEachObject(
        [&](GameObject* g) {
            // The walk has no early exit, so the test on found keeps the first match.
            if (!found && g->name == path && g->activeInHierarchy() && !g->destroyPending_) found = g;
        },
        false);
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    GameObject* found = nullptr;
    Engine::Get().ForEachObject(
        [&](GameObject* g) {
            if (!found && g->tag == t && g->activeInHierarchy() && !g->destroyPending_) found = g;
        },
        false);
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    Engine::Get().ForEachObject(
        [&](GameObject* g) {
            if (g->tag == t && g->activeInHierarchy() && !g->destroyPending_) out.push_back(g);
        },
        false);
    return out;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* np = newParent ? newParent->go_ : nullptr;
    if (np == go_->parent_) return;
    // Starts at the new parent itself, so parenting an object to itself is refused as well.
    for (GameObject* g = np; g; g = g->parent_)
        if (g == go_) {
            Debug::LogError("SetParent: cannot parent " + go_->Path() + " under its own child");
            return;
        }
    // World values are taken while the old parent still applies; after the move they would be
    // computed through the new one.
    Matrix world = LocalToWorld();
    Vector3 worldEuler = eulerAngles();
    Vector3 worldScale = lossyScale();

    Engine& eng = Engine::Get();
    auto& from = go_->parent_ ? go_->parent_->children_ : eng.roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == go_; });
    if (it == from.end()) return;
    // Between the two lists this local is the sole owner of the object, so nothing may return
    // before it is pushed again.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    // Watchers below move with the subtree.
    const int watched = watchers_;
    // Subtracted along the old ancestors and added along the new, so parent_ must change between
    // the loops. With 2 watchers, a shared ancestor loses 2 and gains 2.
    for (Transform* t = parent(); t && watched; t = t->parent()) t->watchers_ -= watched;
    go_->parent_ = np;
    for (Transform* t = parent(); t && watched; t = t->parent()) t->watchers_ += watched;
    Changed();
    eng.OrderChanged();
    if (np)
        np->children_.push_back(std::move(self));
    else
        eng.roots_.push_back(std::move(self));

    if (worldPositionStays) {
        SetPosition(world.Apply({0, 0, 0}));
        SetEulerAngles(worldEuler);
        Vector3 ps = np ? np->transform_.lossyScale() : Vector3::one();
        // World scale 6 under a parent scaled 2 gives local 3. A parent scale of 0 cannot be
        // divided out, so the world value is kept.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    bool inScene = np ? np->inScene_ : true;
    // Hooks run last, when the tree and the transform are settled, so they see the object in its
    // new place.
    if (inScene && go_->inScene_) Propagate(go_, np ? np->activeInHierarchy() : true);
}
