/*
 * Hands out instances of templates and takes them back, with one record per instance in a single
 * pool for the whole process. A spawn takes the oldest usable entry of the template's free list,
 * restores its authored rotation and scale and switches it on, or else instantiates and records a
 * new object. A recycle marks the record, queues the object, switches it off and parks it under a
 * container object. Records are keyed by object address, so look-ups also check that the address
 * still means the same object.
 */
#include "platform/pool/ObjectPool.hpp"

#include <cmath>
#include <deque>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/JsonArchive.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneBuilder.hpp"

namespace {
struct Instance {
    Ref<GameObject> go;
    Template tpl;
    bool pooled = false;
};

struct Pool {
    // Holds spawned and recycled objects alike; the free lists below only give the order of reuse.
    // A free entry counts while its record here says pooled.
    std::unordered_map<const GameObject*, Instance> instances;
    // Recycled instances per template, oldest first, so reuse is deterministic.
    std::unordered_map<const TemplateData*, std::deque<Ref<GameObject>>> free;
    Ref<GameObject> container;
    bool hooked = false;
};

Pool& P() {
    static Pool p;
    return p;
}

Instance* Lookup(const GameObject* go);

void Hook() {
    if (P().hooked) return;
    P().hooked = true;
    // The scene's objects, pooled ones included, go with it.
    Engine::Get().AddSceneSwitchHook([](const std::string&) {
        // Records go first: the free lists then ask Lookup, which finds nothing for an object just
        // dropped, so its entry goes too. Objects kept across loads keep their records.
        std::erase_if(P().instances, [](auto& kv) { return !kv.second.go || !kv.second.go->keptAcrossLoads(); });
        for (auto& [tpl, list] : P().free)
            std::erase_if(list, [](const Ref<GameObject>& g) { return !g || !Lookup(g.get()); });
    });
}

// Drops entries whose object is gone (its address may since have been reused).
Instance* Lookup(const GameObject* go) {
    auto it = P().instances.find(go);
    if (it == P().instances.end()) return nullptr;
    if (it->second.go.get() != go) {
        P().instances.erase(it);
        return nullptr;
    }
    return &it->second;
}

// The scene builder checked these numbers when the template loaded; a value that is not a
// float keeps the fallback all the same.
float Component3(const Json& j, float fallback) {
    if (!j.is_number()) return fallback;
    double d = j.get<double>();
    return std::fabs(d) <= 1e6 ? static_cast<float>(d) : fallback;
}

// A lone number is a turn about z for a rotation and an even scale otherwise: 2 gives (0, 0, 2) or
// (2, 2, 2). A pair such as [3, 4] gets z 0 as a rotation and z 1 as a scale.
Vector3 Triple(const Json& j, Vector3 fallback, bool scalarIsZ) {
    if (j.is_number()) {
        float f = Component3(j, scalarIsZ ? fallback.z : fallback.x);
        return scalarIsZ ? Vector3{0, 0, f} : Vector3{f, f, f};
    }
    if (j.is_array() && j.size() >= 2)
        return {Component3(j[0], fallback.x), Component3(j[1], fallback.y),
                j.size() >= 3 ? Component3(j[2], fallback.z) : (scalarIsZ ? 0.f : 1.f)};
    return fallback;
}

// The template root's authored rotation and scale, given back to a reused instance.
void Authored(const Template& t, Vector3& euler, Vector3& scale) {
    // Set before anything is read, so a missing field or an exception from the JSON reads leaves
    // usable values.
    euler = {};
    scale = {1, 1, 1};
    const Json& d = t.data()->desc;
    try {
        if (auto it = d.find("rotation"); it != d.end()) euler = Triple(*it, euler, true);
        if (auto it = d.find("scale"); it != d.end()) scale = Triple(*it, scale, false);
    } catch (const std::exception&) {
    }
}

GameObject* Reuse(const Template& t) {
    auto it = P().free.find(t.data());
    if (it == P().free.end()) return nullptr;
    auto& list = it->second;
    // An object may be destroyed while it waits, so stale entries are popped and skipped until a
    // usable one turns up. Null tells Place to instantiate.
    while (!list.empty()) {
        Ref<GameObject> g = list.front();
        list.pop_front();
        Instance* in = g ? Lookup(g.get()) : nullptr;
        if (in && in->pooled && !g->isDestroyPending()) {
            in->pooled = false;
            return g.get();
        }
    }
    return nullptr;
}

GameObject* Place(const Template& t, Transform* parent, Vector3 world, const Vector3* local) {
    if (!t) {
        Debug::LogError("ObjectPool.Spawn: the template is empty");
        return nullptr;
    }
    Hook();
    Vector3 euler, scale;
    Authored(t, euler, scale);
    if (GameObject* go = Reuse(t)) {
        // Parent and pose are set while the object is still off, so the enable callbacks run by
        // SetActive see it where it will be.
        Transform& tr = go->transform();
        tr.SetParent(parent, false);
        tr.localEulerAngles = parent ? euler - parent->eulerAngles() : euler;
        tr.localScale = scale;
        if (local) tr.localPosition = *local;
        else tr.SetPosition(world);
        go->SetActive(true);
        return go;
    }
    GameObject* go = Instantiate(t, world, euler, parent);
    if (!go) return nullptr;
    // The caller's local position is written as given, rather than left as the result of a trip
    // through world space.
    if (local) go->transform().localPosition = *local;
    P().instances[go] = Instance{go, t, false};
    return go;
}

GameObject* Container() {
    // The container can go with its scene, so it is made again on demand.
    if (!P().container || P().container->isDestroyPending()) {
        GameObject* c = GameObject::Create("ObjectPool");
        P().container = c;
    }
    return P().container.get();
}
}  // namespace

namespace ObjectPool {
GameObject* Spawn(const Template& t, Vector3 position) { return Place(t, nullptr, position, nullptr); }

GameObject* Spawn(const Template& t, Transform* parent, Vector3 localPosition) {
    if (!parent) return Place(t, nullptr, localPosition, nullptr);
    return Place(t, parent, parent->TransformPoint(localPosition), &localPosition);
}

void Recycle(GameObject* go) {
    if (!go || go->isDestroyPending()) return;
    Instance* in = Lookup(go);
    if (!in) {
        Debug::LogWarning("ObjectPool.Recycle: " + go->Path() + " was not spawned by the pool; destroying it");
        Destroy(go);
        return;
    }
    if (in->pooled) return;
    // Marked and queued before the switch-off, whose callbacks may recycle the same object again;
    // that second call then returns early.
    in->pooled = true;
    P().free[in->tpl.data()].push_back(go);
    go->SetActive(false);
    // A callback of the switch-off may have destroyed the object. Its queue entry can stay, since
    // Reuse skips it.
    if (go->isDestroyPending()) return;
    go->transform().SetParent(&Container()->transform(), true);
}

Template TemplateOf(const GameObject* go) {
    Instance* in = Lookup(go);
    return in ? in->tpl : Template{};
}

bool IsSpawned(const GameObject* go) {
    Instance* in = Lookup(go);
    return in && !in->pooled;
}

int CountSpawned(const Template& t) {
    int n = 0;
    // Compares the address instead of calling Lookup, which could erase from the map being walked.
    for (auto& [key, in] : P().instances) n += in.go && in.go.get() == key && in.tpl == t && !in.pooled;
    return n;
}

int CountPooled(const Template& t) {
    int n = 0;
    for (auto& [key, in] : P().instances) n += in.go && in.go.get() == key && in.tpl == t && in.pooled;
    return n;
}
}  // namespace ObjectPool
