/*
 * Turns template paths into shared, read-only descriptions, and descriptions into live object
 * trees. Loading resolves a path to a content file, flattens and test-builds it once, then caches
 * it, so later loads share one TemplateData and compare equal by pointer. Instantiating builds a
 * tree off-stage, or takes one prepared earlier, then resolves its references, places its root and
 * only then hands it to the engine. Copying a live object joins the same path with a description
 * made on the spot.
 */
#include "platform/core/Template.hpp"

#include <map>

#include "platform/core/Content.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/EngineAccess.hpp"
#include "platform/core/JsonParse.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneBuilder.hpp"

namespace {
// Keyed by the resolved file, so two spellings that lead to one file share the same data. Entries
// stay for the whole run, which the raw pointers used as keys in Ready() depend on.
std::map<std::string, std::shared_ptr<const TemplateData>>& Cache() {
    static std::map<std::string, std::shared_ptr<const TemplateData>> cache;
    return cache;
}

// The innermost living recorder, or null. It comes back by reference so that the recorder's
// constructor and destructor can replace it.
TemplateRecorder*& Recording() {
    static TemplateRecorder* current = nullptr;
    return current;
}

// Only the innermost recorder is told; outer ones get the entry when it ends. Repeated loads are
// noted each time.
void Note(const Template& t) {
    if (TemplateRecorder* r = Recording()) r->loaded.push_back(t);
}

// The order decides which file wins: "Voviv" tries templates/Voviv.json, then
// resources/Voviv.json, then Voviv.json. A path with its extension is tried as written first.
std::vector<std::string> Candidates(const std::string& path) {
    if (path.ends_with(".json")) return {path, "templates/" + path, "resources/" + path};
    return {"templates/" + path + ".json", "resources/" + path + ".json", path + ".json"};
}

// A path asked for before, under the same content root, to the template it found: a field
// naming a template reads it on every instantiation, and finding the file is the dear part.
std::map<std::string, std::shared_ptr<const TemplateData>, std::less<>>& Found() {
    static std::map<std::string, std::shared_ptr<const TemplateData>, std::less<>> found;
    return found;
}

// The root is part of the key, so a change of content root does not bring back a template found
// under the former one.
std::string FoundKey(const std::string& path) { return Content::Root() + '\n' + path; }
}  // namespace

// Looks up the request first, then the file, and parses only when both miss. Failure gives an
// empty template and a reason in `error`; logging is left to the caller. On success path() is the
// path as asked for, not the file it led to.
Template Template::Load(const std::string& path, std::string* error) {
    Template t;
    t.path_ = path;
    const std::string foundKey = FoundKey(path);
    if (auto it = Found().find(foundKey); it != Found().end()) {
        t.data_ = it->second;
        Note(t);
        return t;
    }
    std::string file;
    for (auto& c : Candidates(path))
        if (Content::Exists(c)) {
            file = c;
            break;
        }
    if (file.empty()) {
        if (error) *error = "template '" + path + "' not found in " + Content::Root();
        return {};
    }
    // "Voviv" and "templates/Voviv.json" are different requests for one file: the second finds the
    // data here and is then remembered under its own key.
    std::string key = Content::PathOf(file);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) {
        t.data_ = it->second;
        Found()[foundKey] = t.data_;
        Note(t);
        return t;
    }
    std::string why;
    auto text = Content::ReadText(file, &why);
    Json j;
    if (!text) {
        if (error) *error = key + ": cannot be read (" + why + ")";
        return {};
    }
    if (!JsonParse::Parse(*text, j, &why)) {
        if (error) *error = key + ": not JSON: " + why;
        return {};
    }
    if (!j.is_object()) {
        if (error) *error = key + ": not a JSON object";
        return {};
    }
    // Guard against a template that includes itself while it loads.
    static std::vector<std::string> loading;
    // `loading` holds the files whose loads are still under way further up the call stack. If A
    // names B and B names A, it holds A and B when A is asked for again, and that third load fails
    // instead of recursing forever.
    if (std::find(loading.begin(), loading.end(), key) != loading.end()) {
        if (error) *error = key + ": the template includes itself";
        return {};
    }
    loading.push_back(key);
    auto data = std::make_shared<TemplateData>();
    std::string err;
    bool ok = SceneBuilder::Flatten(j, key, data->desc, err);
    if (ok) {
        // Build once, as an instance, so unknown components and fields show at load time, and
        // references within the instance ("." "~" "./...") that could never resolve do too.
        std::vector<PendingReference> refs;
        auto probe = SceneBuilder::BuildInstance(data->desc, key, refs, err);
        ok = probe != nullptr;
        std::vector<PendingReference> local;
        // Other references may point at objects outside the instance, which this test build cannot
        // see, so they are left for the instantiation to resolve.
        for (auto& r : refs)
            if (r.path == "." || r.path == "~" || r.path.starts_with("./")) local.push_back(std::move(r));
        if (ok && !local.empty()) ok = SceneBuilder::Resolve(local, {probe.get()}, true, err);
    }
    // Runs on success and failure alike. A return added between the push and this line would leave
    // the key behind, and each later attempt at this file would be reported as including itself.
    loading.pop_back();
    if (!ok) {
        if (error) *error = err;
        return {};
    }
    // Stored only after the test build passed, so a failed load leaves nothing behind and the next
    // request reads the file again.
    cache[key] = data;
    Found()[foundKey] = data;
    t.data_ = data;
    Note(t);
    return t;
}

TemplateRecorder::TemplateRecorder() : outer_(Recording()) { Recording() = this; }

// Recorders nest like a stack and must end in reverse order of creation. The inner list is
// appended to the outer one: if the outer notes A, an inner one B and the outer then C, the outer
// ends with A, B, C.
TemplateRecorder::~TemplateRecorder() {
    Recording() = outer_;
    if (outer_) outer_->loaded.insert(outer_->loaded.end(), loaded.begin(), loaded.end());
}

// The collected references are dropped unresolved and the error text with them, so null is the
// only sign of failure.
std::unique_ptr<GameObject> BuildOffStage(const Template& t) {
    if (!t) return nullptr;
    std::vector<PendingReference> refs;
    std::string error;
    return SceneBuilder::BuildInstance(t.data()->desc, t.path(), refs, error);
}

void Serialize(Archive& a, Template& t) {
    std::string path = t.path();
    if (!a.reading()) {
        a.Value(path);
        return;
    }
    // Null leaves `t` as it was, whereas an empty string below clears it.
    if (a.Peek() == Archive::Kind::Null) return;
    a.Value(path);
    if (path.empty()) {
        t = {};
        return;
    }
    std::string error;
    t = Template::Load(path, &error);
    if (!t) a.Fail(error);
}

namespace {
// A reference that does not resolve is logged and the object is still made; only a missing tree
// stops an instantiation.
GameObject* Adopt(std::unique_ptr<GameObject> tree, std::vector<PendingReference>& refs, const Vector3* position,
                  const Vector3* euler, Transform* parent) {
    GameObject* raw = tree.get();
    std::string error;
    if (!SceneBuilder::Resolve(refs, {raw}, false, error)) Debug::LogError("Instantiate: " + error);
    // Place before activation, so creation callbacks see the final transform.
    Transform& t = raw->transform();
    // Position and angles arrive as world values, but the tree has no parent yet, so they are
    // converted by hand. Under an unturned, unscaled parent at (10, 0, 0), position (12, 0, 0)
    // becomes local (2, 0, 0). A null pointer keeps the authored value.
    if (position) t.localPosition = parent ? parent->LocalToWorld().Inverse().Apply(*position) : *position;
    if (euler) t.localEulerAngles = parent ? *euler - parent->eulerAngles() : *euler;
    return EngineAccess::Adopt(std::move(tree), parent ? parent->gameObject() : nullptr);
}

GameObject* FromTree(std::unique_ptr<GameObject> tree, std::vector<PendingReference>& refs, const std::string& error,
                     const Vector3* position, const Vector3* euler, Transform* parent) {
    if (!tree) {
        Debug::LogError("Instantiate failed: " + error);
        return nullptr;
    }
    return Adopt(std::move(tree), refs, position, euler, parent);
}

// A live object's description, which may still name templates.
GameObject* FromDesc(Json desc, const std::string& file, const Vector3* position, const Vector3* euler,
                     Transform* parent) {
    std::vector<PendingReference> refs;
    std::string error;
    desc["$scope"] = true;
    auto tree = SceneBuilder::Build(desc, file, "", nullptr, refs, error);
    return FromTree(std::move(tree), refs, error, position, euler, parent);
}

// Trees built ahead of their instantiation, per template, oldest first. Nothing of them is in
// the engine until they are taken; those not taken go with the scene.
struct ReadyTree {
    // The references travel with their tree unresolved; Adopt resolves them when the tree is
    // taken.
    std::unique_ptr<GameObject> tree;
    std::vector<PendingReference> refs;
};
std::map<const TemplateData*, std::vector<ReadyTree>>& Ready() {
    static std::map<const TemplateData*, std::vector<ReadyTree>> ready;
    return ready;
}

bool TakeReady(const Template& t, ReadyTree& out) {
    auto it = Ready().find(t.data());
    if (it == Ready().end() || it->second.empty()) return false;
    out = std::move(it->second.front());
    it->second.erase(it->second.begin());
    // Sequence numbers as if built now, so it runs in the order a fresh tree would.
    EngineAccess::Renumber(out.tree.get());
    return true;
}

// A template's description is flat already: built in place.
GameObject* FromTemplate(const Template& t, const Vector3* position, const Vector3* euler, Transform* parent) {
    ReadyTree ready;
    if (TakeReady(t, ready)) return FromTree(std::move(ready.tree), ready.refs, {}, position, euler, parent);
    std::vector<PendingReference> refs;
    std::string error;
    auto tree = SceneBuilder::BuildInstance(t.data()->desc, t.path(), refs, error);
    return FromTree(std::move(tree), refs, error, position, euler, parent);
}
}  // namespace

void PrepareInstance(const Template& t) {
    if (!t) return;
    // The static initialiser registers the hook once, at the first preparation, however many
    // follow.
    static const bool hooked = [] {
        Engine::Get().AddSceneSwitchHook([](const std::string&) { Ready().clear(); });
        return true;
    }();
    (void)hooked;
    std::vector<PendingReference> refs;
    std::string error;
    auto tree = SceneBuilder::BuildInstance(t.data()->desc, t.path(), refs, error);
    if (!tree) return;  // the instantiation itself reports it
    Ready()[t.data()].push_back({std::move(tree), std::move(refs)});
}

// A queue that has been used up stays in the map as an empty vector, so the size is what counts,
// not the presence of an entry.
int PreparedInstances(const Template& t) {
    auto it = t ? Ready().find(t.data()) : Ready().end();
    return it == Ready().end() ? 0 : static_cast<int>(it->second.size());
}

GameObject* Instantiate(const Template& t, Transform* parent) {
    if (!t) {
        Debug::LogError("Instantiate: the template is empty");
        return nullptr;
    }
    return FromTemplate(t, nullptr, nullptr, parent);
}

// Both values are always applied: a call that gives only a position also sets the world angles to
// zero, replacing the authored rotation.
GameObject* Instantiate(const Template& t, Vector3 position, Vector3 euler, Transform* parent) {
    if (!t) {
        Debug::LogError("Instantiate: the template is empty");
        return nullptr;
    }
    return FromTemplate(t, &position, &euler, parent);
}

// The copy goes through a JSON description and is not cached. Copying "Box" gives "Box(Clone)",
// and copying that gives "Box(Clone)(Clone)".
GameObject* Instantiate(GameObject* original, Transform* parent) {
    if (!original) {
        Debug::LogError("Instantiate: the object to copy is empty");
        return nullptr;
    }
    Json d = SceneBuilder::Describe(original, original);
    d["name"] = original->name + "(Clone)";
    return FromDesc(std::move(d), original->Path(), nullptr, nullptr, parent);
}

GameObject* Instantiate(GameObject* original, Vector3 position, Vector3 euler, Transform* parent) {
    if (!original) {
        Debug::LogError("Instantiate: the object to copy is empty");
        return nullptr;
    }
    Json d = SceneBuilder::Describe(original, original);
    d["name"] = original->name + "(Clone)";
    return FromDesc(std::move(d), original->Path(), &position, &euler, parent);
}

// Always looks under resources/ first: "QAV/QAVCheckPoint" becomes
// "resources/QAV/QAVCheckPoint.json", which is also what path() then returns.
Template Resources::Load(const std::string& path) {
    std::string error;
    std::string file = path.ends_with(".json") ? "resources/" + path : "resources/" + path + ".json";
    Template t = Template::Load(file, &error);
    if (!t) Debug::LogError("Resources.Load(\"" + path + "\"): " + error);
    return t;
}
