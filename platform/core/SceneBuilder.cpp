/*
 * Turns JSON object descriptions into GameObject trees that are not yet in a scene, and writes
 * live objects back as JSON. The work runs in three steps: Flatten merges template instances into
 * one plain description, BuildFlat creates objects and components from it, and Resolve later fills
 * in the references BuildFlat has collected. References wait because their target may be built
 * after the component that names it, so the trees must still exist when Resolve runs. A failure
 * comes back as false or null with a message in `error`, and the first one ends the work.
 */
#include "platform/core/SceneBuilder.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/EngineAccess.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Layers.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Template.hpp"

namespace SceneBuilder {
namespace {
// A component's class is under "type", or under "component" for a class with a field of
// its own named "type".
const char* ClassKey(const Json& cd) { return cd.contains("component") ? "component" : "type"; }

// Depth grows with plain children and overrides as well as with templates: Flatten still accepts
// an entry at depth 16 and refuses one at 17.
constexpr int kMaxTemplateDepth = 16;

// A member of a description only looked at, before the description is checked: a missing or
// wrongly typed one reads as empty (or false) instead of throwing.
std::string TextOf(const Json& j, const char* key) {
    if (!j.is_object()) return {};
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
bool FlagOf(const Json& j, const char* key) {
    if (!j.is_object()) return false;
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

// Gives an error its place, such as "scenes/a.json: Boss/Arm"; with an empty path, as for a root
// entry, the file stands alone.
std::string At(const std::string& file, const std::string& path) {
    return path.empty() ? file : file + ": " + path;
}

// Walks the path one name at a time through the "children" lists: for "Arm/Hand" it takes the
// first child named "Arm", then the first "Hand" below it. Of siblings that share a name, the
// later ones can't be reached. The result points into `desc`, so adding to a list it passed
// through may invalidate it.
Json* FindChildDesc(Json& desc, const std::string& path) {
    Json* cur = &desc;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!cur->contains("children") || !(*cur)["children"].is_array()) return nullptr;
        Json* next = nullptr;
        for (auto& ch : (*cur)["children"])
            if (TextOf(ch, "name") == part) {
                next = &ch;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return cur;
}

// Lays the keys of an instance or an override over `out`, which already holds the template's
// description. Simple keys replace the template's value, components are merged by class, children
// are added after the template's own, and an override calls this method again on a child found by
// path. `where` grows with each override step, so an error names the nested child. On failure
// `out` may be half merged and must be dropped.
bool MergeInto(Json& out, const Json& inst, const std::string& file, const std::string& where, std::string& error,
               int depth) {
    static const char* const kReplaced[] = {"name", "tag", "layer", "active", "position", "rotation", "scale"};
    for (auto it = inst.begin(); it != inst.end(); ++it) {
        const std::string& key = it.key();
        // The loaded template is already in `out`, and its "$scope" mark must not change with what
        // an instance writes.
        if (key == "template" || key == "$scope") continue;
        bool replaced = false;
        for (const char* k : kReplaced)
            if (key == k) {
                // The value is replaced whole: [3, 4] over a template's position [1, 2, 5] leaves
                // two numbers, so the 5 is lost and z is that of a new object.
                out[key] = *it;
                replaced = true;
            }
        if (replaced) continue;
        if (key == "components") {
            if (!it->is_array()) {
                error = At(file, where) + ": \"components\" expects a list";
                return false;
            }
            if (!out.contains("components")) out["components"] = Json::array();
            std::vector<bool> used(out["components"].size(), false);
            for (auto& comp : *it) {
                if (!comp.is_object() || !comp.contains(ClassKey(comp)) || !comp[ClassKey(comp)].is_string()) {
                    error = At(file, where) + ": a component expects an object with a \"type\"";
                    return false;
                }
                bool merged = false;
                auto& base = out["components"];
                const std::string cls = comp[ClassKey(comp)].get<std::string>();
                for (size_t i = 0; i < base.size(); ++i)
                    if (!used[i] && TextOf(base[i], ClassKey(base[i])) == cls) {
                        used[i] = true;
                        // Fields are replaced one by one at the top level: {"hp": 9} over a
                        // template's {"speed": 2, "hp": 5} gives speed 2 and hp 9. A field that
                        // holds a list or an object is replaced whole, not merged.
                        for (auto f = comp.begin(); f != comp.end(); ++f) base[i][f.key()] = *f;
                        merged = true;
                        break;
                    }
                if (!merged) base.push_back(comp);
            }
        } else if (key == "children") {
            if (!it->is_array()) {
                error = At(file, where) + ": \"children\" expects a list";
                return false;
            }
            if (!out.contains("children")) out["children"] = Json::array();
            for (auto& ch : *it) {
                Json flat;
                // A child added by an instance may be a template instance itself, so it is
                // flattened before it is stored.
                if (!Flatten(ch, file, flat, error, depth + 1)) return false;
                out["children"].push_back(std::move(flat));
            }
        } else if (key == "overrides") {
            if (!it->is_object()) {
                error = At(file, where) + ": \"overrides\" expects an object of child paths";
                return false;
            }
            for (auto o = it->begin(); o != it->end(); ++o) {
                // The template's children are already flat here, so a path can reach into a
                // template nested in this one.
                Json* child = FindChildDesc(out, o.key());
                if (!child) {
                    error = At(file, where) + ": override of an unknown child '" + o.key() + "'";
                    return false;
                }
                if (!o->is_object()) {
                    error = At(file, where) + ": override of '" + o.key() + "' expects an object";
                    return false;
                }
                if (!MergeInto(*child, *o, file, where + "/" + o.key(), error, depth + 1)) return false;
            }
        } else {
            error = At(file, where) + ": unknown key '" + key + "'";
            return false;
        }
    }
    return true;
}

// Transform numbers stay far inside a float, so that world positions and shapes made from
// them stay finite.
constexpr double kMaxTransformValue = 1e6;
// The limit itself is accepted with either sign; a NaN fails the comparison and is refused too.
bool InTransformRange(const Json& e) { return e.is_number() && std::fabs(e.get<double>()) <= kMaxTransformValue; }

// Reads two or three numbers, or a single one if `allowScalar` is set. A single number goes to z
// when `scalarAsZ` is not 0, so rotation 90 becomes (0, 0, 90), and to the three axes otherwise,
// so scale 2 becomes (2, 2, 2). With two numbers `out.z` keeps what the caller put there. The
// checks come before the writes, so a refused value leaves `out` as it was.
bool ReadVec(const Json& j, Vector3& out, bool allowScalar, float scalarAsZ) {
    if (allowScalar && j.is_number()) {
        if (!InTransformRange(j)) return false;
        float v = j.get<float>();
        out = scalarAsZ != 0 ? Vector3{0, 0, v} : Vector3{v, v, v};
        return true;
    }
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
    for (auto& e : j)
        if (!InTransformRange(e)) return false;
    out.x = j[0].get<float>();
    out.y = j[1].get<float>();
    if (j.size() == 3) out.z = j[2].get<float>();
    return true;
}

// Builds one object, then its components, then its children, from a description with no templates
// left. `parentPath` serves the error messages, and `scopeRoot` passes down the tree until an
// object marked as a scope takes its place. A failure frees the part of the tree built so far, but
// `refs` may still hold entries for those objects, so the caller must not resolve them afterwards.
std::unique_ptr<GameObject> BuildFlat(const Json& desc, const std::string& file, const std::string& parentPath,
                                      GameObject* scopeRoot, std::vector<PendingReference>& refs, std::string& error,
                                      bool scopeHere = false) {
    if (!desc.is_object()) {
        error = At(file, parentPath) + ": an object entry expects a JSON object";
        return nullptr;
    }
    std::string name = "GameObject";
    if (desc.contains("name")) {
        if (!desc["name"].is_string()) {
            error = At(file, parentPath) + ": \"name\" expects a string";
            return nullptr;
        }
        name = desc["name"].get<std::string>();
    }
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    auto go = std::make_unique<GameObject>(name);
    // Set before the components are read, so references in this object's own components also start
    // from it.
    if (scopeHere || FlagOf(desc, "$scope")) scopeRoot = go.get();

    for (auto it = desc.begin(); it != desc.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = *it;
        if (key == "name" || key == "$scope" || key == "components" || key == "children") continue;
        if (key == "tag") {
            // The comma expression stores the message first and then returns null; several checks
            // below use the same form.
            if (!v.is_string()) return error = At(file, path) + ": \"tag\" expects a string", nullptr;
            go->tag = v.get<std::string>();
        } else if (key == "layer") {
            // A layer is a number from 0 to 31 or a name LayerMask knows; -1, 32 and an unknown
            // name end in the error.
            if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() < 32) {
                go->layer = static_cast<int>(v.get<int64_t>());
            } else if (v.is_string() && LayerMask::NameToLayer(v.get<std::string>()) >= 0) {
                go->layer = LayerMask::NameToLayer(v.get<std::string>());
            } else {
                error = At(file, path) + ": unknown layer " + v.dump();
                return nullptr;
            }
        } else if (key == "active") {
            if (!v.is_boolean()) return error = At(file, path) + ": \"active\" expects true or false", nullptr;
            go->SetActive(v.get<bool>());
        } else if (key == "position") {
            Vector3 p = go->transform().localPosition;
            if (!ReadVec(v, p, false, 0))
                return error = At(file, path) + ": \"position\" expects [x, y] or [x, y, z], within 1000000", nullptr;
            go->transform().localPosition = p;
        } else if (key == "rotation") {
            Vector3 e = go->transform().localEulerAngles;
            if (!ReadVec(v, e, true, 1))
                return error = At(file, path) + ": \"rotation\" expects degrees or [x, y, z], within 1000000", nullptr;
            go->transform().localEulerAngles = e;
        } else if (key == "scale") {
            Vector3 s{1, 1, 1};
            if (v.is_array() && v.size() == 2) {
                if (!ReadVec(v, s, false, 0)) return error = At(file, path) + ": \"scale\" expects numbers", nullptr;
                s.z = 1;
            } else if (!ReadVec(v, s, true, 0)) {
                return error = At(file, path) + ": \"scale\" expects a number, [x, y] or [x, y, z], within 1000000", nullptr;
            }
            go->transform().localScale = s;
        } else {
            // Flatten copies the keys of a plain entry unchecked, so a misspelt one is caught
            // here.
            error = At(file, path) + ": unknown key '" + key + "'";
            return nullptr;
        }
    }

    if (desc.contains("components")) {
        const Json& comps = desc["components"];
        if (!comps.is_array()) return error = At(file, path) + ": \"components\" expects a list", nullptr;
        for (auto& cd : comps) {
            if (!cd.is_object() || !cd.contains(ClassKey(cd)) || !cd[ClassKey(cd)].is_string()) {
                error = At(file, path) + ": a component expects an object with a \"type\"";
                return nullptr;
            }
            const char* classKey = ClassKey(cd);
            std::string type = cd[classKey].get<std::string>();
            auto comp = ComponentRegistry::Create(type);
            if (!comp) {
                error = At(file, path) + ": unknown component '" + type + "'";
                return nullptr;
            }
            if (cd.contains("enabled")) {
                if (!cd["enabled"].is_boolean())
                    return error = At(file, path) + " (" + type + "): \"enabled\" expects true or false", nullptr;
                comp->SetEnabled(cd["enabled"].get<bool>());
            }
            JsonReader reader(cd, true, At(file, path) + " (" + type + ")");
            // The class key and "enabled" are dealt with above, so the reader is told about them
            // before Fields reads the rest.
            reader.Consume(classKey);
            reader.Consume("enabled");
            reader.owner = go.get();
            reader.scopeRoot = scopeRoot;
            // Attached before Fields runs, so the component already belongs to its object while it
            // reads. From here on `raw` is used, as `comp` has been moved away.
            Component* raw = EngineAccess::Attach(go.get(), std::move(comp));
            if (reader.BeginObject()) {
                // Reading and writing share one method: Fields gets a reader here and a writer in
                // Describe, so a change to it affects both.
                raw->Fields(reader);
                reader.EndObject();
            }
            if (!reader.error().empty()) {
                error = reader.error();
                return nullptr;
            }
            for (auto& r : reader.references()) refs.push_back(std::move(r));
        }
    }

    if (desc.contains("children")) {
        const Json& children = desc["children"];
        if (!children.is_array()) return error = At(file, path) + ": \"children\" expects a list", nullptr;
        for (auto& cd : children) {
            auto child = BuildFlat(cd, file, path, scopeRoot, refs, error);
            if (!child) return nullptr;
            EngineAccess::AddChild(go.get(), std::move(child));
        }
    }
    return go;
}

GameObject* FindBelow(GameObject* root, std::string_view rest) {
    if (rest.empty()) return root;
    Transform* t = root->transform().Find(rest);
    return t ? t->gameObject() : nullptr;
}

// Looks up a path that starts at a root: for "Boss/Arm", "Boss" must be a root's name and "Arm" is
// searched below it. The new trees come first and so hide live objects with the same path. If a
// root has the right name but lacks the rest, the search goes on with the next one. Live roots
// about to be destroyed are skipped, and `keptOnly` also skips those that would not outlast a
// scene switch.
GameObject* FindAbsolute(std::string_view path, const std::vector<GameObject*>& newRoots, bool keptOnly) {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (GameObject* r : newRoots)
        if (r->name == first)
            if (GameObject* g = FindBelow(r, rest)) return g;
    for (auto& r : Engine::Get().Roots()) {
        if (r->isDestroyPending() || r->name != first) continue;
        if (keptOnly && !r->keptAcrossLoads()) continue;
        if (GameObject* g = FindBelow(r.get(), rest)) return g;
    }
    return nullptr;
}

}  // namespace

// Fills `out` with a copy of `desc` in which template instances are merged, at this level and
// below. `out` must not be the same object as `desc`, as it is overwritten while `desc` is still
// being read. An instance starts from its template and gets its own keys on top; a plain entry is
// copied key by key.
bool Flatten(const Json& desc, const std::string& file, Json& out, std::string& error, int depth) {
    if (depth > kMaxTemplateDepth) {
        error = file + ": templates nest too deeply (a template that includes itself?)";
        return false;
    }
    if (!desc.is_object()) {
        error = file + ": an object entry expects a JSON object";
        return false;
    }
    if (desc.contains("template")) {
        if (!desc["template"].is_string()) {
            error = file + ": \"template\" expects a path";
            return false;
        }
        std::string terr;
        Template t = Template::Load(desc["template"].get<std::string>(), &terr);
        if (!t) {
            error = file + ": " + terr;
            return false;
        }
        // Copied, so the merge leaves the loaded template unchanged for its other instances.
        out = t.data()->desc;
        // Makes BuildFlat treat the instance's root as the scope, so paths written inside the
        // template are looked up within this instance first.
        out["$scope"] = true;
        return MergeInto(out, desc, file, TextOf(desc, "name"), error, depth);
    }
    out = Json::object();
    for (auto it = desc.begin(); it != desc.end(); ++it) {
        // Children are left for the block below, since each must be flattened rather than copied
        // as it stands.
        if (it.key() == "children") continue;
        if (it.key() == "overrides") {
            error = file + ": \"overrides\" needs a \"template\"";
            return false;
        }
        out[it.key()] = *it;
    }
    if (desc.contains("children")) {
        if (!desc["children"].is_array()) {
            error = file + ": \"children\" expects a list";
            return false;
        }
        out["children"] = Json::array();
        for (auto& ch : desc["children"]) {
            Json flat;
            if (!Flatten(ch, file, flat, error, depth + 1)) return false;
            out["children"].push_back(std::move(flat));
        }
    }
    return true;
}

std::unique_ptr<GameObject> Build(const Json& desc, const std::string& file, const std::string& parentPath,
                                  GameObject* scopeRoot, std::vector<PendingReference>& refs, std::string& error) {
    Json flat;
    if (!Flatten(desc, file, flat, error)) return nullptr;
    return BuildFlat(flat, file, parentPath, scopeRoot, refs, error);
}

// `flat` must already be free of templates: a "template" key on an object would end in BuildFlat's
// unknown key error.
std::unique_ptr<GameObject> BuildInstance(const Json& flat, const std::string& file, std::vector<PendingReference>& refs,
                                          std::string& error) {
    return BuildFlat(flat, file, "", nullptr, refs, error, true);
}

// The form of a path picks where the search starts: "." is the owner itself, "~" the scope root,
// "./Gun" a child of the owner and "/Boss" a root. Other paths are tried below the scope root and
// then from the roots, so a name inside an instance hides a root of the same name. References
// before a failed one have already been assigned, so on false the trees are only partly linked.
bool Resolve(std::vector<PendingReference>& refs, const std::vector<GameObject*>& newRoots, bool keptOnly,
             std::string& error) {
    for (auto& r : refs) {
        std::string_view p = r.path;
        GameObject* target = nullptr;
        if (p == ".") {
            target = r.owner;
        } else if (p == "~") {
            // Null for an object outside a scope, which ends in the error below.
            target = r.scopeRoot;
        } else if (p.starts_with("./")) {
            target = r.owner ? FindBelow(r.owner, p.substr(2)) : nullptr;
        } else if (p.starts_with("/")) {
            target = FindAbsolute(p.substr(1), newRoots, keptOnly);
        } else {
            if (r.scopeRoot) target = FindBelow(r.scopeRoot, p);
            if (!target) target = FindAbsolute(p, newRoots, keptOnly);
        }
        if (!target) {
            error = r.where + ": reference '" + r.path + "' does not resolve";
            return false;
        }
        if (!r.assign(target)) {
            error = r.where + ": the object at '" + r.path + "' lacks the referenced component";
            return false;
        }
    }
    return true;
}

// Writes the keys BuildFlat reads, with the values the object has now and no mention of a template
// it came from. "enabled" is left out when true, and "children" when there are none, as BuildFlat
// accepts both as missing.
Json Describe(GameObject* go, const GameObject* scopeRoot) {
    Json d = Json::object();
    d["name"] = go->name;
    d["tag"] = go->tag;
    d["layer"] = go->layer;
    d["active"] = go->activeSelf();
    const Transform& t = go->transform();
    d["position"] = Json::array({FloatToJson(t.localPosition.x), FloatToJson(t.localPosition.y),
                                 FloatToJson(t.localPosition.z)});
    d["rotation"] = Json::array({FloatToJson(t.localEulerAngles.x), FloatToJson(t.localEulerAngles.y),
                                 FloatToJson(t.localEulerAngles.z)});
    d["scale"] = Json::array(
        {FloatToJson(t.localScale.x), FloatToJson(t.localScale.y), FloatToJson(t.localScale.z)});
    Json comps = Json::array();
    for (auto& c : go->components()) {
        if (c->isDestroyPending()) continue;
        // BuildFlat could not create a class the registry lacks, so such a component is left out.
        if (!ComponentRegistry::Has(c->ClassName())) continue;
        JsonWriter w(scopeRoot);
        w.BeginObject();
        c->Fields(w);
        Json cd = Json::object();
        // If the component has a field of its own named "type", the class goes under "component";
        // otherwise the field copy below would overwrite the class name.
        const bool ownType = w.result().is_object() && w.result().contains("type");
        cd[ownType ? "component" : "type"] = c->ClassName();
        if (!c->enabled()) cd["enabled"] = false;
        if (w.result().is_object())
            for (auto it = w.result().begin(); it != w.result().end(); ++it) cd[it.key()] = *it;
        comps.push_back(std::move(cd));
    }
    d["components"] = std::move(comps);
    Json children = Json::array();
    for (int i = 0; i < t.childCount(); ++i) children.push_back(Describe(t.GetChild(i)->gameObject(), scopeRoot));
    if (!children.empty()) d["children"] = std::move(children);
    return d;
}

}  // namespace SceneBuilder
