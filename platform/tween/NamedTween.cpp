/*
 * Turns loosely typed name/value parameters into tweens that move, scale, rotate, shake or fade a
 * game object. A call reads the shared settings, builds a tween core from them, attaches closures
 * that capture start values and write eased progress, and hands the core to the runner. Values the
 * closures share live behind shared pointers, while closures reach their own core through a raw
 * pointer, since owning it would form a cycle that never frees. Stopping and counting pick these
 * tweens out of the runner's list by their holdWhileInactive flag.
 */
#include "platform/tween/NamedTween.hpp"

#include <cmath>
#include <cstdint>

#include "platform/core/Log.hpp"
#include "platform/tween/AlphaTargets.hpp"
#include "platform/tween/TweenRunner.hpp"

// Replaces the first entry of that key in place or appends one. The list constructor does not
// merge duplicates; Find sees the first.
TweenArgs& TweenArgs::Set(std::string key, TweenValue v) {
    for (auto& [k, old] : items_)
        if (k == key) {
            old = std::move(v);
            return *this;
        }
    items_.emplace_back(std::move(key), std::move(v));
    return *this;
}

// Returns a pointer into the list, or null for a missing key; a later Set that appends may move
// the entries and leave it dangling.
const TweenValue* TweenArgs::Find(std::string_view key) const {
    for (auto& [k, v] : items_)
        if (k == key) return &v;
    return nullptr;
}

namespace {
const char* const kKnownKeys[] = {"time", "speed", "delay", "easetype", "looptype", "oncomplete", "oncompletetarget",
                                  "oncompleteparams", "islocal", "ignoretimescale", "name", "includechildren",
                                  "position", "amount", "scale", "rotation", "alpha", "x", "y", "z"};

// Leaves out untouched when the value is missing or not numeric, so callers preload their default.
// An int counts, a bool or a string does not.
bool AsFloat(const TweenValue* v, float& out) {
    if (!v) return false;
    if (auto* f = std::get_if<float>(v)) return out = *f, true;
    if (auto* i = std::get_if<int>(v)) return out = static_cast<float>(*i), true;
    return false;
}

bool AsBool(const TweenValue* v, bool fallback) {
    if (!v) return fallback;
    if (auto* b = std::get_if<bool>(v)) return *b;
    if (auto* i = std::get_if<int>(v)) return *i != 0;
    return fallback;
}

GameObject* AsObject(const TweenValue* v) {
    auto* o = v ? std::get_if<Object*>(v) : nullptr;
    if (!o || !*o) return nullptr;
    if (auto* g = dynamic_cast<GameObject*>(*o)) return g;
    if (auto* c = dynamic_cast<Component*>(*o)) return c->gameObject();
    return nullptr;
}

struct Common {
    float time = 1;
    float speed = 0;  // > 0: the time follows from the distance
    float delay = 0;
    Ease ease = Ease::OutExpo;
    LoopType loop = LoopType::None;
    bool isLocal = false, ignoreTimeScale = false, includeChildren = true;
    std::string name, oncomplete;
    Ref<GameObject> completeTarget;
    MessageArg param;
    Ref<Object> paramObject;  // an object argument, held weakly
};

Common Read(const char* what, const TweenArgs& a) {
    Common c;
    for (auto& [k, v] : a.items()) {
        bool known = false;
        for (const char* key : kKnownKeys) known = known || k == key;
        if (!known) Debug::LogWarning(std::string("tween ") + what + ": unknown key \"" + k + "\"");
    }
    AsFloat(a.Find("time"), c.time);
    // NaN fails every ordering test, so it needs its own check. With a time of 0 a non-looping
    // tween finishes on its first step after the delay.
    if (c.time < 0 || std::isnan(c.time)) c.time = 0;
    AsFloat(a.Find("speed"), c.speed);
    AsFloat(a.Find("delay"), c.delay);
    // Written as a negated test so that NaN also becomes 0.
    if (!(c.delay > 0)) c.delay = 0;  // a negative delay starts at once
    if (const TweenValue* e = a.Find("easetype")) {
        if (auto* s = std::get_if<std::string>(e)) {
            if (!EaseFromName(*s, c.ease)) Debug::LogWarning(std::string("tween ") + what + ": unknown easetype \"" + *s + "\"");
        } else if (auto* i = std::get_if<int>(e)) {
            c.ease = static_cast<Ease>(*i);
        }
    }
    if (const TweenValue* l = a.Find("looptype"))
        if (auto* s = std::get_if<std::string>(l)) {
            if (*s == "loop") c.loop = LoopType::Loop;
            else if (*s == "pingPong" || *s == "pingpong") c.loop = LoopType::PingPong;
        }
    c.isLocal = AsBool(a.Find("islocal"), false);
    c.ignoreTimeScale = AsBool(a.Find("ignoretimescale"), false);
    c.includeChildren = AsBool(a.Find("includechildren"), true);
    if (auto* s = a.Find("name"))
        if (auto* n = std::get_if<std::string>(s)) c.name = *n;
    if (auto* s = a.Find("oncomplete"))
        if (auto* n = std::get_if<std::string>(s)) c.oncomplete = *n;
    c.completeTarget = AsObject(a.Find("oncompletetarget"));
    // An object goes to the weak reference rather than into param, so no raw pointer is kept while
    // waiting for the completion.
    if (const TweenValue* p = a.Find("oncompleteparams")) {
        if (auto* f = std::get_if<float>(p)) c.param = *f;
        else if (auto* i = std::get_if<int>(p)) c.param = *i;
        else if (auto* b = std::get_if<bool>(p)) c.param = *b;
        else if (auto* s = std::get_if<std::string>(p)) c.param = *s;
        else if (auto* o = std::get_if<Object*>(p)) c.paramObject = *o;
    }
    return c;
}

// Copies the shared settings into a new core. The hold flag also marks it as a named tween for
// Stop, StopByName and Count. A non-empty kind lets it replace a running tween of that kind when
// added.
std::shared_ptr<TweenCore> Make(GameObject* go, const Common& c, const char* kind) {
    auto t = std::make_shared<TweenCore>();
    t->object = go;
    t->holdWhileInactive = true;
    t->kind = kind;
    t->name = c.name;
    t->duration = c.time;
    t->delay = c.delay;
    t->ease = c.ease;
    t->loop = c.loop;
    t->ignoreTimeScale = c.ignoreTimeScale;
    if (!c.oncomplete.empty()) {
        Ref<GameObject> target = c.completeTarget ? c.completeTarget : Ref<GameObject>(go);
        // Recorded now because the weak reference reads as empty once its object dies; the handler
        // is then still passed an object argument instead of the default param.
        bool objectArg = static_cast<bool>(c.paramObject);
        t->onComplete = [target, name = c.oncomplete, arg = c.param, obj = c.paramObject, objectArg] {
            if (!target) return;
            MessageArg a = arg;
            if (objectArg) a = static_cast<Object*>(obj.get());
            target->SendMessage(name, a);
        };
    }
    return t;
}

// Does not clamp t, since back and elastic curves leave 0..1: from 0 to 10 at 1.1 gives 11.
Vector3 LerpU(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

// The axes the parameters give, over `base`.
Vector3 Axes(const TweenArgs& a, const char* vectorKey, Vector3 base) {
    // The vector key sets all three axes first, then "x", "y" and "z" override one each. Over a
    // base of {1, 2, 3}, "y" = 5 alone gives {1, 5, 3}; a single number fills all three.
    if (const TweenValue* v = a.Find(vectorKey)) {
        if (auto* p = std::get_if<Vector3>(v)) base = *p;
        else if (GameObject* g = AsObject(v)) base = g->transform().position();
        else if (float f; AsFloat(v, f)) base = {f, f, f};
    }
    AsFloat(a.Find("x"), base.x);
    AsFloat(a.Find("y"), base.y);
    AsFloat(a.Find("z"), base.z);
    return base;
}

float DeltaAngle(float from, float to) {
    // fmod keeps the difference within one turn, so one correction is enough to bring it to
    // -180..180. From 350 to 10 is -340, which becomes +20.
    float d = std::fmod(to - from, 360.f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// Which vector of a transform a tween drives.
enum class Prop { Position, Scale, Rotation };

// Scale has only a local form here, so the flag matters for position and rotation alone. Put must
// be given the same flag.
Vector3 Get(GameObject* go, Prop p, bool local) {
    Transform& t = go->transform();
    switch (p) {
        case Prop::Position: return local ? t.localPosition : t.position();
        case Prop::Scale: return t.localScale;
        case Prop::Rotation: return local ? t.localEulerAngles : t.eulerAngles();
    }
    return {};
}

void Put(GameObject* go, Prop p, bool local, Vector3 v) {
    Transform& t = go->transform();
    switch (p) {
        case Prop::Position:
            if (local) t.localPosition = v;
            else t.SetPosition(v);
            break;
        case Prop::Scale: t.localScale = v; break;
        case Prop::Rotation:
            if (local) t.localEulerAngles = v;
            else t.SetEulerAngles(v);
            break;
    }
}

const char* KindOf(Prop p) {
    switch (p) {
        case Prop::Position: return "move";
        case Prop::Scale: return "scale";
        case Prop::Rotation: return "rotate";
    }
    return "";
}

const char* KeyOf(Prop p) {
    switch (p) {
        case Prop::Position: return "position";
        case Prop::Scale: return "scale";
        case Prop::Rotation: return "rotation";
    }
    return "";
}

void To(GameObject* go, const TweenArgs& args, Prop prop, const char* what) {
    if (!go) return Debug::LogWarning(std::string("tween ") + what + ": no object");
    Common c = Read(what, args);
    bool local = prop == Prop::Scale || c.isLocal;
    auto t = Make(go, c, KindOf(prop));
    // Shared because the two closures are separate copies: onStart fills these and apply reads
    // them.
    auto from = std::make_shared<Vector3>(), to = std::make_shared<Vector3>();
    TweenCore* raw = t.get();
    // The goal is read when the tween starts, after its delay: an object given as the goal
    // is held weakly until then, and one that has gone leaves the axes where they are.
    Ref<GameObject> goal = AsObject(args.Find(KeyOf(prop)));
    bool goalObject = static_cast<bool>(goal);
    // The copy kept through the delay has its object pointers nulled, since a raw pointer could
    // outlive its object. Axes skips a null object and keeps the base it is given.
    TweenArgs held = args;
    for (auto& [key, value] : args.items())
        if (std::holds_alternative<Object*>(value)) held.Set(key, static_cast<Object*>(nullptr));
    t->onStart = [=] {
        if (!raw->object) return;
        *from = Get(raw->object, prop, local);
        Vector3 base = goalObject && goal ? goal->transform().position() : *from;
        *to = Axes(held, KeyOf(prop), base);
        // Moves the goal to the equivalent angle nearest the start, so plain interpolation takes
        // the short way: from 350 to 10 the goal becomes 370.
        if (prop == Prop::Rotation)
            *to = {from->x + DeltaAngle(from->x, to->x), from->y + DeltaAngle(from->y, to->y),
                   from->z + DeltaAngle(from->z, to->z)};
        // The runner reads the duration after onStart, so this takes effect in the same step: 10
        // units at speed 5 last 2 s, whatever "time" says.
        if (prop == Prop::Position && c.speed > 0) raw->duration = Vector3::Distance(*from, *to) / c.speed;
    };
    t->apply = [=](float e) {
        if (raw->object) Put(raw->object, prop, local, LerpU(*from, *to, e));
    };
    TweenRunner::Get().Add(std::move(t));
}

void From(GameObject* go, const TweenArgs& args, Prop prop, const char* what) {
    if (!go) return Debug::LogWarning(std::string("tween ") + what + ": no object");
    Common c = Read(what, args);
    bool local = prop == Prop::Scale || c.isLocal;
    // Read before the jump, because the tween ends here. Both ends are fixed at the call, so no
    // onStart is needed, and the object sits at the start value throughout the delay.
    Vector3 original = Get(go, prop, local);
    Vector3 start = Axes(args, KeyOf(prop), original);
    // The object jumps to the given value now and comes back to where it was.
    Put(go, prop, local, start);
    auto t = Make(go, c, KindOf(prop));
    if (prop == Prop::Position && c.speed > 0) t->duration = Vector3::Distance(start, original) / c.speed;
    TweenCore* raw = t.get();
    t->apply = [=](float e) {
        if (raw->object) Put(raw->object, prop, local, LerpU(start, original, e));
    };
    TweenRunner::Get().Add(std::move(t));
}

// Adds increments to the current value instead of writing absolute ones, and has an empty kind, so
// several can run on one object and their amounts add up.
void By(GameObject* go, const TweenArgs& args, Prop prop, const char* what) {
    if (!go) return Debug::LogWarning(std::string("tween ") + what + ": no object");
    Common c = Read(what, args);
    Vector3 amount = Axes(args, "amount", {});
    auto t = Make(go, c, "");
    if (c.speed > 0) t->duration = amount.magnitude() / c.speed;
    TweenCore* raw = t.get();
    auto prev = std::make_shared<float>(0.f);
    t->apply = [=](float e) {
        if (!raw->object) return;
        // With an amount of 10, going from 0.2 to 0.5 adds 3. The sum stays amount times the
        // latest e, so overshoot and a loop's wrap to 0 take back what was added.
        Vector3 step = amount * (e - *prev);
        *prev = e;
        Put(raw->object, prop, c.isLocal, Get(raw->object, prop, c.isLocal) + step);
    };
    TweenRunner::Get().Add(std::move(t));
}

uint32_t& ShakeSeed() {
    static uint32_t s = 0x9e3779b9u;
    return s;
}

float Jitter() {  // -1..1, from the tweens' own generator so shakes never shift the game's random numbers
    uint32_t& s = ShakeSeed();
    s = s * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly. Divided by 2^23 they span 0 to just under 2, so the
    // result runs from -1 to just below 1.
    return static_cast<float>(s >> 8) / 8388608.f - 1.f;
}

void Shake(GameObject* go, const TweenArgs& args, Prop prop, const char* what) {
    if (!go) return Debug::LogWarning(std::string("tween ") + what + ": no object");
    Common c = Read(what, args);
    // Scale and rotation shakes use local values regardless of "islocal"; only position has the
    // choice.
    bool local = prop != Prop::Position || c.isLocal;
    Vector3 amount = Axes(args, "amount", {});
    std::string kind = std::string("shake ") + KindOf(prop);
    auto t = Make(go, c, "");
    // Differs from the kind "move", so a shake replaces an earlier shake of the same property but
    // not a running move.
    t->kind = kind == "shake move" ? "shake position" : kind;
    // Overrides any "easetype", since the fade-out below takes u as plain elapsed progress.
    t->ease = Ease::Linear;
    auto original = std::make_shared<Vector3>();
    TweenCore* raw = t.get();
    t->onStart = [=] {
        if (raw->object) *original = Get(raw->object, prop, local);
    };
    t->apply = [=](float u) {
        if (!raw->object) return;
        if (u >= 1) return Put(raw->object, prop, local, *original);
        // With an amount of 4, at a quarter of the time the offset reaches at most 3 either way.
        float k = 1 - u;  // fades out over the shake
        Put(raw->object, prop, local,
            *original + Vector3{Jitter() * amount.x * k, Jitter() * amount.y * k, Jitter() * amount.z * k});
    };
    // A replaced shake gets no last step, so it puts the value back before its successor captures
    // a start. Until onStart has run, original holds no captured value and must not be written.
    t->onConflict = [=] {
        if (raw->object && raw->started) Put(raw->object, prop, local, *original);
    };
    TweenRunner::Get().Add(std::move(t));
}

struct FadeState {
    std::vector<std::pair<Ref<Component>, float>> from;
    float to = 0;
};

void SetAlphas(const FadeState& s, float e) {
    for (auto& [c, a] : s.from)
        if (c)
            if (auto* acc = AlphaTargets::Find(c.get())) acc->set(*c, a + (s.to - a) * e);
}

void Fade(GameObject* go, const TweenArgs& args, bool from, const char* what) {
    if (!go) return Debug::LogWarning(std::string("tween ") + what + ": no object");
    Common c = Read(what, args);
    float alpha = 0;
    // "amount" is read only when "alpha" gives no number; with neither, the alpha is 0.
    if (!AsFloat(args.Find("alpha"), alpha)) AsFloat(args.Find("amount"), alpha);
    auto state = std::make_shared<FadeState>();
    auto t = Make(go, c, "fade");
    TweenCore* raw = t.get();
    if (from) {
        // Each part returns to its own alpha: one target per part.
        auto originals = std::make_shared<std::vector<float>>();
        // Runs at the call, so the parts take the given alpha before any delay. apply pairs the
        // two lists by index: from 0 back to 0.8, e = 0.5 gives 0.4.
        for (Component* comp : AlphaTargets::Collect(go, c.includeChildren)) {
            const auto* acc = AlphaTargets::Find(comp);
            originals->push_back(acc->get(*comp));
            state->from.emplace_back(comp, alpha);
            acc->set(*comp, alpha);
        }
        t->apply = [state, originals](float e) {
            for (size_t i = 0; i < state->from.size(); ++i) {
                auto& [comp, a] = state->from[i];
                if (comp)
                    if (auto* acc = AlphaTargets::Find(comp.get())) acc->set(*comp, a + ((*originals)[i] - a) * e);
            }
        };
    } else {
        // Collects at start rather than at the call, so children added during the delay fade too
        // and each alpha is current.
        t->onStart = [state, raw, alpha, children = c.includeChildren] {
            state->to = alpha;
            state->from.clear();
            if (!raw->object) return;
            for (Component* comp : AlphaTargets::Collect(raw->object, children))
                state->from.emplace_back(comp, AlphaTargets::Find(comp)->get(*comp));
        };
        t->apply = [state](float e) { SetAlphas(*state, e); };
    }
    TweenRunner::Get().Add(std::move(t));
}

bool Within(GameObject* obj, GameObject* go, bool children) {
    if (!obj) return false;
    return obj == go || (children && obj->transform().IsChildOf(&go->transform()));
}
}  // namespace

namespace NamedTween {
void MoveTo(GameObject* go, const TweenArgs& a) { To(go, a, Prop::Position, "MoveTo"); }
void MoveFrom(GameObject* go, const TweenArgs& a) { From(go, a, Prop::Position, "MoveFrom"); }
void MoveBy(GameObject* go, const TweenArgs& a) { By(go, a, Prop::Position, "MoveBy"); }
void ScaleTo(GameObject* go, const TweenArgs& a) { To(go, a, Prop::Scale, "ScaleTo"); }
void ScaleFrom(GameObject* go, const TweenArgs& a) { From(go, a, Prop::Scale, "ScaleFrom"); }
void RotateTo(GameObject* go, const TweenArgs& a) { To(go, a, Prop::Rotation, "RotateTo"); }
void RotateBy(GameObject* go, const TweenArgs& a) { By(go, a, Prop::Rotation, "RotateBy"); }
void ShakePosition(GameObject* go, const TweenArgs& a) { Shake(go, a, Prop::Position, "ShakePosition"); }
void ShakeScale(GameObject* go, const TweenArgs& a) { Shake(go, a, Prop::Scale, "ShakeScale"); }
void ShakeRotation(GameObject* go, const TweenArgs& a) { Shake(go, a, Prop::Rotation, "ShakeRotation"); }
void FadeTo(GameObject* go, const TweenArgs& a) { Fade(go, a, false, "FadeTo"); }
void FadeFrom(GameObject* go, const TweenArgs& a) { Fade(go, a, true, "FadeFrom"); }

// Sets the flag directly instead of calling Finish, so no callback runs; the runner drops the
// entry after its next pass. Fluent tweens lack the hold flag and are left alone.
void Stop(GameObject* go, bool includeChildren) {
    if (!go) return;
    TweenRunner::Get().ForEach([&](TweenCore& t) {
        if (t.holdWhileInactive && Within(t.object, go, includeChildren)) t.done = true;
    });
}

// Reaches tweens on all objects. An empty name matches the named tweens that were given none.
void StopByName(std::string_view name) {
    TweenRunner::Get().ForEach([&](TweenCore& t) {
        if (t.holdWhileInactive && t.name == name) t.done = true;
    });
}

int Count(GameObject* go, bool includeChildren) {
    int n = 0;
    if (!go) return 0;
    TweenRunner::Get().ForEach([&](TweenCore& t) { n += t.holdWhileInactive && Within(t.object, go, includeChildren); });
    return n;
}
}  // namespace NamedTween
