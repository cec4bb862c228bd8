/*
 * Plays sprite state machines described by JSON controller files. A file is parsed strictly into a
 * controller that is shared read-only between animators and cached by path, while each animator
 * has its own parameter values, current state and time in it. An update advances the time, sends
 * the events passed on the way, then takes at most one transition, whose conditions read the
 * parameters that game code sets. Entering a state also puts its sprite on the object's
 * SpriteRenderer. A controller must be set before states or parameters mean anything; until then
 * reads give defaults.
 */
#include "platform/render/Animator.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/Content.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/JsonParse.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/SpriteRenderer.hpp"

REGISTER_COMPONENT(Animator);

namespace {
// The order must match kTypeNames: the parser turns a name into its index there, and warnings turn
// the type back into a name.
enum Type { kBool, kInt, kFloat, kTrigger };
enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
const char* kTypeNames[] = {"bool", "int", "float", "trigger"};
}  // namespace

// Transitions and conditions refer to states and parameters by index, so the order of both lists
// must not change once a controller is parsed. It is handed out as const for that reason too:
// several animators may be reading the same one.
struct AnimatorController {
    struct Param {
        std::string name;
        int id;
        int type;
        // The default value. All types share a float: bools and triggers are 0 or 1, and whole
        // numbers are exact up to 16777216.
        float value;
    };
    struct Condition {
        int param;
        Mode mode;
        float threshold;
    };
    struct Transition {
        int to;
        std::vector<Condition> conditions;
        bool hasExitTime;
        // In lengths of the state, counting loops: with a length of 0.5 seconds, an exit time of 2
        // is reached after 1 second.
        float exitTime;
    };
    struct Event {
        // In seconds from the start of the clip, unlike exitTime, which is in lengths.
        float time;
        std::string function;
        MessageArg arg;
    };
    struct State {
        std::string name;
        int hash;
        float length = 1;
        bool loop = false;
        float speed = 1;
        // Tells a state with a sprite field, even a null one, from a state without it. The latter
        // leaves the renderer as the previous state had it.
        bool setsSprite = false;
        std::string sprite;
        std::vector<Event> events;  // by time
        std::vector<Transition> transitions;
    };
    std::vector<Param> params;
    std::vector<State> states;
    std::vector<Transition> anyState;
    int entry = 0;

    int ParamIndex(int id) const {
        for (size_t i = 0; i < params.size(); ++i)
            if (params[i].id == id) return static_cast<int>(i);
        return -1;
    }
    int StateIndex(int hash) const {
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].hash == hash) return static_cast<int>(i);
        return -1;
    }
};

namespace {
using json = nlohmann::json;

// Strict reads of one controller file: every key known, every value of its type and range.
struct Reader {
    std::string& error;
    // Keeps the first error, which is closest to the cause, and returns false so that checks can
    // be chained with ||. Since a message already present wins, the string must be empty when
    // parsing starts.
    bool Fail(const std::string& what) {
        if (error.empty()) error = what;
        return false;
    }
    // Also refuses anything but an object, so the field reads that follow it in a chain can use
    // find.
    bool Keys(const json& o, std::initializer_list<const char*> known, const std::string& where) {
        if (!o.is_object()) return Fail(where + ": expects an object");
        for (auto& [key, v] : o.items()) {
            bool ok = false;
            for (const char* k : known) ok = ok || key == k;
            if (!ok) return Fail(where + ": unknown field '" + key + "'");
        }
        return true;
    }
    // A missing key is no error and leaves `out` alone, so the caller's initial value serves as
    // the default. Flag and the keyed Number work the same way.
    bool Text(const json& o, const char* key, std::string& out, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end()) return true;
        if (!it->is_string()) return Fail(where + ": \"" + key + "\" expects a string");
        out = it->get<std::string>();
        return true;
    }
    bool Flag(const json& o, const char* key, bool& out, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end()) return true;
        if (!it->is_boolean()) return Fail(where + ": \"" + key + "\" expects true or false");
        out = it->get<bool>();
        return true;
    }
    // Animation times and values stay well inside a float.
    bool Number(const json& v, float& out, const std::string& what) {
        if (!v.is_number()) return Fail(what + " expects a number");
        double d = v.get<double>();
        // Written as a negated comparison so that NaN is refused along with values that are too
        // large.
        if (!(std::fabs(d) <= 1e9)) return Fail(what + " is out of range");
        out = static_cast<float>(d);
        return true;
    }
    bool Number(const json& o, const char* key, float& out, const std::string& where) {
        auto it = o.find(key);
        return it == o.end() || Number(*it, out, where + ": \"" + key + "\"");
    }
    bool List(const json& o, const char* key, const std::string& where) {
        auto it = o.find(key);
        return it == o.end() || it->is_array() || Fail(where + ": \"" + key + "\" expects a list");
    }
};

// Works in passes: parameters, then the states by themselves, then transitions and events. A
// transition may name a state listed further down, so names can be turned into indices only when
// the whole list is known. On failure it returns null with the reason in `error`; the comma in the
// returns sets the message and yields the null.
std::shared_ptr<const AnimatorController> Parse(const std::string& text, std::string& error) {
    json j;
    std::string why;
    if (!JsonParse::Parse(text, j, &why)) return error = "not JSON: " + why, nullptr;
    if (!j.is_object()) return error = "expects a JSON object", nullptr;
    Reader r{error};
    auto c = std::make_shared<AnimatorController>();
    if (!r.Keys(j, {"parameters", "entry", "states", "anyState"}, "controller") || !r.List(j, "parameters", "controller") ||
        !r.List(j, "anyState", "controller"))
        return nullptr;
    if (j.contains("parameters")) {
        for (auto& p : j["parameters"]) {
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) return r.Fail("a parameter needs a \"name\""), nullptr;
            AnimatorController::Param par;
            par.name = p["name"].get<std::string>();
            const std::string where = "parameter '" + par.name + "'";
            std::string t = "bool";
            if (!r.Keys(p, {"name", "type", "default"}, where) || !r.Text(p, "type", t, where)) return nullptr;
            par.id = Animator::StringToHash(par.name);
            // Stays -1 when no name matches, which the check after the loop refuses.
            par.type = -1;
            for (int i = 0; i < 4; ++i)
                if (t == kTypeNames[i]) par.type = i;
            if (par.type < 0) return r.Fail(where + ": type expects bool, int, float or trigger"), nullptr;
            par.value = 0;
            if (p.contains("default")) {
                auto& d = p["default"];
                if (d.is_boolean()) par.value = d.get<bool>() ? 1.f : 0.f;
                else if (!d.is_number()) return r.Fail(where + ": default expects a number or true/false"), nullptr;
                else if (!r.Number(d, par.value, where + ": default")) return nullptr;
                // Drops the fraction towards zero: 2.7 becomes 2 and -2.7 becomes -2.
                if (par.type == kInt) par.value = std::trunc(par.value);
            }
            // Compares hashes, not names, so two different names with the same hash are refused as
            // well. Look-ups at run time have nothing but the hash to go by.
            if (c->ParamIndex(par.id) >= 0) return r.Fail(where + " is listed twice"), nullptr;
            c->params.push_back(par);
        }
    }
    // At least one state is needed because the entry defaults to index 0.
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
        return r.Fail("\"states\" expects a list of at least one state"), nullptr;
    for (auto& s : j["states"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) return r.Fail("a state needs a \"name\""), nullptr;
        AnimatorController::State st;
        st.name = s["name"].get<std::string>();
        st.hash = Animator::StringToHash(st.name);
        const std::string where = "state '" + st.name + "'";
        if (!r.Keys(s, {"name", "length", "loop", "speed", "sprite", "events", "transitions"}, where) ||
            !r.Number(s, "length", st.length, where) || !r.Flag(s, "loop", st.loop, where) ||
            !r.Number(s, "speed", st.speed, where) || !r.List(s, "events", where) || !r.List(s, "transitions", where))
            return nullptr;
        // Playback divides by the length and steps through loops by it, so zero and negative
        // lengths are stopped here.
        if (!(st.length > 0)) return r.Fail(where + ": length expects seconds above 0"), nullptr;
        if (s.contains("sprite")) {
            st.setsSprite = true;
            if (!s["sprite"].is_null() && !r.Text(s, "sprite", st.sprite, where)) return nullptr;
            // Caught while loading, so a misspelt sprite name is reported with its state.
            if (!st.sprite.empty() && !Sprite::Find(st.sprite)) return r.Fail(where + ": unknown sprite '" + st.sprite + "'"), nullptr;
        }
        if (c->StateIndex(st.hash) >= 0) return r.Fail(where + " is listed twice"), nullptr;
        c->states.push_back(st);
    }
    static const std::map<std::string, Mode> modes = {{"If", Mode::If},         {"IfNot", Mode::IfNot},
                                                      {"Greater", Mode::Greater}, {"Less", Mode::Less},
                                                      {"Equals", Mode::Equals},   {"NotEqual", Mode::NotEqual}};
    // Shared by the states and anyState. It needs the parameter and state lists complete, as it
    // stores indices into both.
    auto readTransitions = [&](const json& list, std::vector<AnimatorController::Transition>& out, const std::string& where) -> bool {
        if (!list.is_array()) return r.Fail(where + ": \"transitions\" expects a list");
        for (auto& t : list) {
            AnimatorController::Transition tr;
            std::string to;
            if (!r.Keys(t, {"to", "conditions", "exitTime"}, where + ": a transition") || !r.Text(t, "to", to, where) ||
                !r.List(t, "conditions", where))
                return false;
            tr.to = c->StateIndex(Animator::StringToHash(to));
            if (tr.to < 0) return r.Fail(where + ": transition to unknown state '" + to + "'");
            tr.hasExitTime = t.contains("exitTime");
            tr.exitTime = 0;
            if (!r.Number(t, "exitTime", tr.exitTime, where)) return false;
            if (t.contains("conditions")) {
                for (auto& cj : t["conditions"]) {
                    // A condition without a mode tests that its parameter is not zero.
                    std::string pname, m = "If";
                    float threshold = 0;
                    if (!r.Keys(cj, {"parameter", "mode", "threshold"}, where + ": a condition") ||
                        !r.Text(cj, "parameter", pname, where) || !r.Text(cj, "mode", m, where) ||
                        !r.Number(cj, "threshold", threshold, where))
                        return false;
                    int pi = c->ParamIndex(Animator::StringToHash(pname));
                    if (pi < 0) return r.Fail(where + ": condition on unknown parameter '" + pname + "'");
                    auto it = modes.find(m);
                    if (it == modes.end()) return r.Fail(where + ": unknown condition mode '" + m + "'");
                    tr.conditions.push_back({pi, it->second, threshold});
                }
            }
            // With neither, the transition would hold on every update and the state could not
            // last.
            if (tr.conditions.empty() && !tr.hasExitTime)
                return r.Fail(where + ": a transition needs conditions or an exitTime");
            out.push_back(std::move(tr));
        }
        return true;
    };
    size_t i = 0;
    for (auto& s : j["states"]) {
        // The earlier pass added one state per list entry in the same order, or returned, so
        // counting along pairs each JSON entry with its state.
        auto& st = c->states[i++];
        const std::string where = "state '" + st.name + "'";
        if (s.contains("transitions") && !readTransitions(s["transitions"], st.transitions, where)) return nullptr;
        if (s.contains("events")) {
            for (auto& e : s["events"]) {
                if (!e.is_object() || !e.contains("function") || !e["function"].is_string())
                    return r.Fail(where + ": an event needs a \"function\""), nullptr;
                AnimatorController::Event ev{0.f, e["function"].get<std::string>(), {}};
                const std::string at = where + ": event '" + ev.function + "'";
                if (!r.Keys(e, {"time", "function", "int", "float", "string"}, at) || !r.Number(e, "time", ev.time, at))
                    return nullptr;
                if (!(ev.time >= 0)) return r.Fail(at + ": time expects seconds, 0 or more"), nullptr;
                // The three results add up as 0 or 1, so a sum above 1 means more than one
                // argument was given.
                if (e.contains("int") + e.contains("float") + e.contains("string") > 1)
                    return r.Fail(at + ": takes one argument (int, float or string)"), nullptr;
                if (e.contains("int")) {
                    auto& v = e["int"];
                    // A large unsigned value wraps when read as int64_t: 18446744073709551615
                    // would come out as -1 and pass the range checks. The unsigned test catches
                    // it.
                    if (!v.is_number_integer() || v.get<int64_t>() < std::numeric_limits<int>::min() ||
                        v.get<int64_t>() > std::numeric_limits<int>::max() ||
                        (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())))
                        return r.Fail(at + ": \"int\" expects a whole number"), nullptr;
                    ev.arg = static_cast<int>(v.get<int64_t>());
                } else if (e.contains("float")) {
                    float f = 0;
                    if (!r.Number(e["float"], f, at + ": \"float\"")) return nullptr;
                    ev.arg = f;
                } else if (e.contains("string")) {
                    std::string text;
                    if (!r.Text(e, "string", text, at)) return nullptr;
                    ev.arg = text;
                }
                // Handlers are found by name at run time, so a name that no component class
                // answers is refused here, with its event named.
                if (!ComponentRegistry::AnyAnswers(ev.function))
                    return r.Fail(at + ": no component class answers '" + ev.function + "'"), nullptr;
                st.events.push_back(std::move(ev));
            }
            // Events are sent in list order. The stable sort keeps those with equal times in the
            // order of the file.
            std::stable_sort(st.events.begin(), st.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
        }
    }
    if (j.contains("anyState") && !readTransitions(j["anyState"], c->anyState, "anyState")) return nullptr;
    // Without an entry field the first state in the file is the entry.
    c->entry = 0;
    if (j.contains("entry")) {
        std::string e;
        if (!r.Text(j, "entry", e, "controller")) return nullptr;
        c->entry = c->StateIndex(Animator::StringToHash(e));
        if (c->entry < 0) return r.Fail("entry names unknown state '" + e + "'"), nullptr;
    }
    return c;
}

// Controllers by path, loaded once per content folder.
std::shared_ptr<const AnimatorController> Load(const std::string& path, std::string& error) {
    // Failures are not stored, so a file that could not be loaded is read again on the next try.
    // There is no lock, so calls must not overlap between threads.
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    static std::string root;
    // The same path can mean another file under another content folder. Animators already playing
    // keep their controller alive through their own shared_ptr.
    if (root != Content::Root()) cache.clear(), root = Content::Root();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::string unread;
    auto text = Content::ReadText(path, &unread);
    if (!text) return error = Content::PathOf(path) + ": cannot be read (" + unread + ")", nullptr;
    auto c = Parse(*text, error);
    if (!c) {
        error = Content::PathOf(path) + ": " + error;
        return nullptr;
    }
    cache[path] = c;
    return c;
}
}  // namespace

int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a
    // Bytes are taken as unsigned, so characters above 127 hash the same whether or not plain char
    // is signed.
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    // About half of all hashes come out negative, such as -468965076 for "a", so a negative id is
    // as valid as a positive one.
    return static_cast<int>(h);
}

// A success also fills the cache, so a later SetController with the same path does not read the
// file again. `error` may be null and is written only on failure.
bool Animator::CheckController(const std::string& path, std::string* error) {
    std::string e;
    if (Load(path, e)) return true;
    if (error) *error = e;
    return false;
}

// Loads first and changes members afterwards: if the load fails, the animator goes on with the
// controller it had. On success the parameters go back to their defaults and the entry state
// starts.
bool Animator::SetController(const std::string& path, std::string* error) {
    std::string e;
    auto c = Load(path, e);
    if (!c) {
        if (error) *error = e;
        return false;
    }
    controllerPath_ = path;
    controller_ = c;
    entered_ = false;
    Rebind();
    return true;
}

void Animator::Fields(Archive& a) {
    a("controller", controllerPath_)("speed", speed)("logWarnings", logWarnings);
    // Reading the path is not enough to play, so the controller is loaded at once and a bad one
    // fails the archive with its reason.
    if (a.reading() && !controllerPath_.empty()) {
        std::string e;
        if (!SetController(controllerPath_, &e)) a.Fail(e);
    }
}

// Rebuilds the values in the order of the controller's parameter list, so an index stored in a
// condition fits params_ directly. Values set earlier and the current state are lost.
void Animator::Rebind() {
    params_.clear();
    if (!controller_) return;
    for (auto& p : controller_->params) params_.push_back({p.type, p.value, 0});
    Enter(controller_->entry, 0);
}

Animator::Param* Animator::Find(int id, int type, std::string_view what) {
    return const_cast<Param*>(static_cast<const Animator*>(this)->Find(id, type, what));
}

// A parameter of another type counts as missing, so reading a float as a bool gives a warning and
// null. `what` is used just for the message; callers that have only an id pass it empty and the
// number is shown.
const Animator::Param* Animator::Find(int id, int type, std::string_view what) const {
    int i = controller_ ? controller_->ParamIndex(id) : -1;
    if (i >= 0 && static_cast<size_t>(i) < params_.size() && params_[i].type == type) return &params_[i];
    if (logWarnings) {
        std::string name = what.empty() ? std::to_string(id) : std::string(what);
        Debug::LogWarning(gameObject() ? "Animator on " + gameObject()->Path() + ": parameter '" + name + "' (" + kTypeNames[type] + ") does not exist"
                                       : "Animator: parameter '" + name + "' does not exist");
    }
    return nullptr;
}

// The getters and setters below all go through Find. For a missing parameter a getter returns
// false or 0 and a setter does nothing, apart from the warning.
bool Animator::GetBool(std::string_view n) const { auto* p = Find(StringToHash(n), kBool, n); return p && p->value != 0; }
bool Animator::GetBool(int id) const { auto* p = Find(id, kBool, {}); return p && p->value != 0; }
int Animator::GetInteger(std::string_view n) const { auto* p = Find(StringToHash(n), kInt, n); return p ? static_cast<int>(p->value) : 0; }
int Animator::GetInteger(int id) const { auto* p = Find(id, kInt, {}); return p ? static_cast<int>(p->value) : 0; }
float Animator::GetFloat(std::string_view n) const { auto* p = Find(StringToHash(n), kFloat, n); return p ? p->value : 0.f; }
float Animator::GetFloat(int id) const { auto* p = Find(id, kFloat, {}); return p ? p->value : 0.f; }
void Animator::SetBool(std::string_view n, bool v) { if (auto* p = Find(StringToHash(n), kBool, n)) p->value = v; }
void Animator::SetBool(int id, bool v) { if (auto* p = Find(id, kBool, {})) p->value = v; }
void Animator::SetInteger(std::string_view n, int v) { if (auto* p = Find(StringToHash(n), kInt, n)) p->value = static_cast<float>(v); }
void Animator::SetInteger(int id, int v) { if (auto* p = Find(id, kInt, {})) p->value = static_cast<float>(v); }
// Setting a value outright also clears the velocity, so a damped set that follows starts from
// rest.
void Animator::SetFloat(std::string_view n, float v) { if (auto* p = Find(StringToHash(n), kFloat, n)) p->value = v, p->velocity = 0; }
void Animator::SetFloat(int id, float v) { if (auto* p = Find(id, kFloat, {})) p->value = v, p->velocity = 0; }
// A trigger stays set over any number of updates, until a transition with a condition on it is
// taken or it is reset.
void Animator::SetTrigger(std::string_view n) { if (auto* p = Find(StringToHash(n), kTrigger, n)) p->value = 1; }
void Animator::SetTrigger(int id) { if (auto* p = Find(id, kTrigger, {})) p->value = 1; }
void Animator::ResetTrigger(std::string_view n) { if (auto* p = Find(StringToHash(n), kTrigger, n)) p->value = 0; }
void Animator::ResetTrigger(int id) { if (auto* p = Find(id, kTrigger, {})) p->value = 0; }

void Animator::SetFloat(std::string_view n, float v, float dampTime, float dt) { SetFloat(StringToHash(n), v, dampTime, dt); }

void Animator::SetFloat(int id, float v, float dampTime, float dt) {
    Param* p = Find(id, kFloat, {});
    if (!p) return;
    // Without a positive damping time and time step there is nothing to smooth over, so the value
    // jumps to its target. The negated tests send NaN this way too.
    if (!(dampTime > 0) || !(dt > 0)) {
        p->value = v, p->velocity = 0;
        return;
    }
    // The velocity lives in the parameter between calls, so the movement carries on smoothly when
    // this is called again on the next frame.
    p->value = Mathf::SmoothDamp(p->value, v, p->velocity, dampTime, Mathf::Infinity, dt);
}

// Looks at the name alone, whatever the type, and does not warn. A getter of another type can
// still find nothing.
bool Animator::HasParameter(std::string_view n) const {
    return controller_ && controller_->ParamIndex(StringToHash(n)) >= 0;
}

void Animator::Play(std::string_view stateName, int layer, float t) { Play(StringToHash(stateName), layer, t); }

// The layer is ignored. `t` is in lengths of the state: 0.5 in a state of 2 seconds starts at 1
// second. Playing the current state starts it again, and an unknown state leaves the current one
// running.
void Animator::Play(int hash, int, float t) {
    int s = controller_ ? controller_->StateIndex(hash) : -1;
    if (s < 0) {
        if (logWarnings) Debug::LogWarning("Animator: no state " + std::to_string(hash) + " to play");
        return;
    }
    Enter(s, std::isfinite(t) ? t : 0.f);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    if (!controller_ || state_ < 0) return info;
    auto& s = controller_->states[state_];
    info.name = s.name;
    info.shortNameHash = info.fullPathHash = s.hash;
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    // Not wrapped for loops: 5 seconds into a looping state of 2 seconds gives 2.5, that is,
    // halfway through the third pass.
    info.normalizedTime = s.length > 0 ? time_ / s.length : 1.f;
    return info;
}

// Needs a controller and a valid state index, which the callers check or take from the parsed
// file. Parameters are left as they are.
void Animator::Enter(int state, float normalizedTime) {
    state_ = state;
    const auto& s = controller_->states[state];
    time_ = normalizedTime * s.length;
    entered_ = true;  // events at the entry time fire on the next update
    ApplyLook();
}

// Answers from the controller alone, whatever state is playing now.
std::string Animator::entrySprite() const {
    if (!controller_ || controller_->entry < 0 || controller_->entry >= static_cast<int>(controller_->states.size()))
        return {};
    const auto& s = controller_->states[controller_->entry];
    return s.setsSprite ? s.sprite : std::string();
}

// The entry state's sprite comes first, the others follow in state order, and a sprite shared by
// several states is listed once.
std::vector<std::string> Animator::stateSprites() const {
    std::vector<std::string> out;
    if (std::string entry = entrySprite(); !entry.empty()) out.push_back(entry);
    if (!controller_) return out;
    for (const auto& s : controller_->states)
        if (s.setsSprite && std::find(out.begin(), out.end(), s.sprite) == out.end()) out.push_back(s.sprite);
    return out;
}

void Animator::ApplyLook() {
    const auto& s = controller_->states[state_];
    if (!s.setsSprite || !gameObject()) return;
    if (auto* r = gameObject()->GetComponent<SpriteRenderer>()) {
        r->sprite = Sprite::Find(s.sprite);
        // Set together with the sprite, so the new one is not shown at the phase of the old one.
        r->animationPhase = Phase();
    }
}

float Animator::Phase() const {
    const auto& s = controller_->states[state_];
    if (!(s.length > 0)) return 1.f;
    float n = time_ / s.length;
    if (!s.loop) return std::clamp(n, 0.f, 1.f);
    return n - std::floor(n);
}

void Animator::FireEvents(float from, float to) {
    // Events with from < time <= to (from is exclusive unless the state was just entered), across loops.
    const auto state = state_;
    const auto& s = controller_->states[state];
    if (s.events.empty()) return;
    // Read once before any handler runs, because a handler that plays a state sets entered_ again.
    const bool inclusive = entered_;
    auto fire = [&](float lo, float hi, bool incl) {
        for (auto& e : s.events) {
            if ((incl ? e.time >= lo : e.time > lo) && e.time <= hi) {
                // The handler may destroy this component, so the Ref is tested before any member
                // is touched. Changing the state or switching the animator off also ends the
                // round.
                Ref<Animator> self(this);
                gameObject()->SendMessage(e.function, e.arg, true);
                if (!self || state_ != state || !isActiveAndEnabled()) return false;  // a handler moved us
            }
        }
        return true;
    };
    if (!s.loop || s.length <= 0) {
        // The range stops at the length, so an event timed after the end of the clip is not sent.
        fire(from, std::min(to, s.length), inclusive);
        return;
    }
    // Looping: walk each pass of the clip.
    float base = std::floor(from / s.length) * s.length;
    // With length 1, going from 0.9 to 2.1 checks (0.9, 1], then [0, 1], then [0, 0.1]: an event
    // at 0.05 is sent twice. Passes after the first include their start, so an event at 0 is sent
    // on each wrap. An update that ends exactly on 1 already sends it, and the next one, starting
    // there, leaves it out.
    bool incl = inclusive;
    // The limit keeps a very short clip and a long frame from stalling the game. Passes beyond 64
    // in one update send no events.
    for (int guard = 0; base <= to && guard < 64; ++guard, base += s.length) {
        float lo = std::max(from, base) - base, hi = std::min(to, base + s.length) - base;
        if (!fire(lo, hi, incl || (base > from))) return;
        incl = false;
    }
}

void Animator::Update() {
    if (!controller_) return;
    Update(Time::deltaTime());
}

// The order matters: events go out before the transitions are tested, so a parameter set by a
// handler can cause a transition in the same update.
void Animator::Update(float dt) {
    if (!controller_ || state_ < 0) return;
    Ref<Animator> self(this);
    const auto& s = controller_->states[state_];
    float step = dt * speed * s.speed;
    // Time does not run backwards: a negative or non-finite step counts as standing still.
    if (!std::isfinite(step) || step < 0) step = 0;
    float from = time_;
    float to = time_ + step;
    // Stops at the end of the clip. The max keeps a state that was started beyond its end where it
    // is: at 3 seconds in a 2 second clip it stays at 3 instead of jumping back.
    if (!s.loop) to = std::min(to, std::max(s.length, from));
    int before = state_;
    // A state just entered is looked at even when no time passes, so an event at its start is not
    // held back by a speed of 0.
    if (step > 0 || entered_) FireEvents(from, to);
    // A handler destroyed this component; no member may be touched from here on.
    if (!self) return;
    entered_ = false;
    if (state_ != before) return;  // an event handler played another state
    time_ = to;
    if (s.setsSprite)
        if (auto* r = gameObject()->GetComponent<SpriteRenderer>()) r->animationPhase = Phase();

    // Counts whole loops and keeps growing, so once an exit time is reached it stays reached. It
    // sets the earliest moment, not a window in every pass.
    float norm = s.length > 0 ? time_ / s.length : 1.f;
    // The exit time and every condition must hold together. With no conditions the exit time
    // decides alone.
    auto holds = [&](const AnimatorController::Transition& t) {
        if (t.hasExitTime && norm < t.exitTime) return false;
        for (auto& c : t.conditions) {
            // The index needs no check: Rebind filled params_ from the same controller that the
            // condition belongs to.
            float v = params_[c.param].value;
            switch (c.mode) {
                case Mode::If: if (v == 0) return false; break;
                case Mode::IfNot: if (v != 0) return false; break;
                case Mode::Greater: if (!(v > c.threshold)) return false; break;
                case Mode::Less: if (!(v < c.threshold)) return false; break;
                // An exact comparison, which suits whole numbers. A float that is being damped may
                // pass the threshold without ever being equal to it.
                case Mode::Equals: if (v != c.threshold) return false; break;
                case Mode::NotEqual: if (v == c.threshold) return false; break;
            }
        }
        return true;
    };
    auto take = [&](const AnimatorController::Transition& t) {
        // Only the transition that is taken uses up its triggers. Those tested by transitions that
        // did not hold stay set for later updates.
        for (auto& c : t.conditions)
            if (params_[c.param].type == kTrigger) params_[c.param].value = 0;  // used up
        // The new state starts at 0. Time beyond the exit point is not carried over: leaving at
        // 1.05 with an exit time of 1 loses the 0.05.
        Enter(t.to, 0);
    };
    // These come before the state's own transitions, and the first that holds wins. One that leads
    // to the current state is passed over, or it would start that state again on every update
    // while its conditions hold.
    for (auto& t : controller_->anyState)
        if (t.to != state_ && holds(t)) return take(t);
    // Here a transition back to the same state is allowed and restarts it.
    for (auto& t : s.transitions)
        if (holds(t)) return take(t);
}
