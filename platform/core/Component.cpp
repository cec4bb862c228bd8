/*
 * Carries out a component's switching on and off, its coroutines, its delayed calls and its
 * messages. Coroutine states are held here only weakly; delayed calls sit in the engine's shared
 * list, tagged with their target, and come back through Call when due. Names are looked up in the
 * class's message table, for routines as for handlers. The live state (listed_) is kept in step
 * with the engine, which runs the per-frame callbacks.
 */
#include "platform/core/Component.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Guard.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"

Component::~Component() {
    // The engine's lists hold raw pointers, so a component still listed must leave them before its
    // memory goes.
    if (listed_) Engine::Get().OnBecameNotLive(this);
    StopAllCoroutines();
}

Transform& Component::transform() const { return go_->transform(); }
const std::string& Component::name() const { return go_->name; }
bool Component::CompareTag(std::string_view tag) const { return go_->tag == tag; }
bool Component::isActiveAndEnabled() const { return enabled_ && go_ && go_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // On an inactive object, or before Awake, only the flag changes; no callback runs here.
    if (!go_ || !go_->activeInHierarchy() || !awoken_) return;
    if (on) {
        // listed_ pairs the callbacks: OnEnable runs only for an unlisted component and OnDisable
        // only for a listed one. The list changes first, so the callback already sees the new
        // state.
        if (!listed_ && !destroyPending_) {
            Engine::Get().OnBecameLive(this);
            GuardedCall(this, "OnEnable", [this] { OnEnable(); });
        }
    } else if (listed_) {
        Engine::Get().OnBecameNotLive(this);
        GuardedCall(this, "OnDisable", [this] { OnDisable(); });
    }
}

std::string Component::Describe() const {
    return (go_ ? go_->Path() : std::string("<detached>")) + " (" + ClassName() + ")";
}

Coroutine Component::StartCoroutine(Routine routine) { return StartCoroutine(std::string(), std::move(routine)); }

Coroutine Component::StartCoroutine(std::string name, Routine routine) {
    if (!routine) return {};
    if (!go_ || !go_->activeInHierarchy() || destroyPending_) {
        Debug::LogError("Coroutine " + name + " couldn't be started because the game object '" +
                        (go_ ? go_->Path() : std::string("?")) + "' is inactive!");
        return {};
    }
    // Freed routines leave expired handles behind; dropping them at each start keeps the list from
    // growing without end.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& w) { return w.expired(); }),
                    routines_.end());
    auto state = Routines::Start(this, std::move(routine), std::move(name));
    return Coroutine(state);
}

Coroutine Component::StartCoroutine(std::string_view name, const MessageArg& arg) {
    const MessageTable* table = Messages();
    const MessageTable::RoutineFactory* f = table ? table->FindRoutine(name) : nullptr;
    if (!f) {
        Debug::LogError("Coroutine '" + std::string(name) + "' couldn't be started: " + Describe() + " has none");
        return {};
    }
    // Tested before the factory is called, so a refused start never builds the routine.
    if (!go_ || !go_->activeInHierarchy()) {
        Debug::LogError("Coroutine " + std::string(name) + " couldn't be started because the game object '" +
                        (go_ ? go_->Path() : std::string("?")) + "' is inactive!");
        return {};
    }
    return StartCoroutine(std::string(name), (*f)(*this, arg));
}

void Component::StopCoroutine(const Coroutine& c) {
    auto s = c.State();
    if (s && s->owner == this) Routines::Stop(s);
}

void Component::StopCoroutine(std::string_view name) {
    // Copy: stopping may free states.
    auto list = routines_;
    for (auto& w : list)
        if (auto s = w.lock())
            if (!s->done && s->name == name) Routines::Stop(s);
}

void Component::StopAllCoroutines() {
    // Walking a copy keeps the loop valid if a stop leads to changes in routines_.
    auto list = routines_;
    for (auto& w : list)
        if (auto s = w.lock()) Routines::Stop(s);
    routines_.clear();
}

size_t Component::RunningCoroutines(std::string_view name) const {
    size_t n = 0;
    for (auto& w : routines_)
        if (auto s = w.lock())
            if (!s->done && !s->stopped && s->name == name) ++n;
    return n;
}

// A rate of 0 makes it a single call: RunInvokes cancels an entry whose rate isn't above 0 as it
// fires.
void Component::Invoke(std::string_view name, float delay) { InvokeRepeating(name, delay, 0.f); }

void Component::InvokeRepeating(std::string_view name, float delay, float rate) {
    if (!go_ || !go_->activeInHierarchy()) {
        Debug::LogError("Invoke " + std::string(name) + " refused: " + Describe() + " is inactive");
        return;
    }
    // A negative delay counts as 0. The frame number makes RunInvokes wait for a later frame even
    // then, so the handler isn't run in the frame that asked for it.
    Engine::Get().Invokes().push_back(
        PendingInvoke{Ref<Component>(this), std::string(name), Time::time() + std::max(0.f, delay), rate,
                      Time::frameCount()});
}

void Component::CancelInvoke() {
    // Entries are only marked, since this may be called from a handler while RunInvokes walks the
    // same list; RunInvokes erases them after its loop.
    for (auto& i : Engine::Get().Invokes())
        if (i.target.get() == this) i.cancelled = true;
}

void Component::CancelInvoke(std::string_view name) {
    for (auto& i : Engine::Get().Invokes())
        if (i.target.get() == this && i.name == name) i.cancelled = true;
}

bool Component::IsInvoking(std::string_view name) const {
    for (auto& i : Engine::Get().Invokes())
        if (!i.cancelled && i.target.get() == this && i.name == name) return true;
    return false;
}

bool Component::IsInvoking() const {
    for (auto& i : Engine::Get().Invokes())
        if (!i.cancelled && i.target.get() == this) return true;
    return false;
}

bool Component::Call(std::string_view name, const MessageArg& arg) {
    const MessageTable* table = Messages();
    const MessageTable::Handler* h = table ? table->Find(name) : nullptr;
    if (!h) return false;
    GuardedCall(this, std::string(name).c_str(), [&] { (*h)(*this, arg); });
    // True says that a handler was found, not what it did.
    return true;
}

void Component::SendMessage(std::string_view n, const MessageArg& a, bool r) const { go_->SendMessage(n, a, r); }
void Component::SendMessageUpwards(std::string_view n, const MessageArg& a, bool r) const {
    go_->SendMessageUpwards(n, a, r);
}
void Component::BroadcastMessage(std::string_view n, const MessageArg& a, bool r) const {
    go_->BroadcastMessage(n, a, r);
}
