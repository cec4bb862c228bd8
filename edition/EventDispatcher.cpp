/*
 * Maps each event number to a list of callbacks and, on a post, calls them in the order they were
 * registered. The map belongs to a component reached through one static reference, which is set on
 * first use and emptied when that component is destroyed. The extension functions all go through
 * Instance(), so even a removal creates the bus when there is none. The helpers in Common don't
 * touch the bus.
 */
#include "edition/EventDispatcher.hpp"

#include <stdexcept>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"

namespace DemoObserver {

REGISTER_COMPONENT(EventDispatcher);

EventDispatcher* EventDispatcher::Instance() {
    if (!s_instance) {
        GameObject* go = GameObject::Create(kObjectName);
        EventDispatcher* d = go->AddComponent<EventDispatcher>();  // its Awake registers it
        // Covers an Awake that has not run by the time AddComponent returns; the accessor then
        // still has an instance to give.
        if (!s_instance) s_instance = d;
    }
    return s_instance.get();
}

// Asks without creating a bus, which Instance() would do.
bool EventDispatcher::HasInstance() { return static_cast<bool>(s_instance); }

void EventDispatcher::Awake() {
    if (s_instance && s_instance.get() != this) {
        // The whole object goes, with any other components on it, and the first bus stays
        // registered.
        Destroy(gameObject());
        return;
    }
    s_instance = this;
}

void EventDispatcher::OnDestroy() {
    // A duplicate that was turned away in Awake must not clear the reference to the live bus.
    if (s_instance.get() != this) return;
    ClearAllListener();
    s_instance = nullptr;
}

void EventDispatcher::RegisterListener(EventID eventID, EventCallback callback) {
    // Duplicates are kept: a callback registered twice runs twice per post and needs two removals.
    _listeners[eventID].push_back(std::move(callback));
}

void EventDispatcher::PostEvent(EventID eventID, Object* param) {
    auto it = _listeners.find(eventID);
    if (it == _listeners.end()) return;
    // RemoveListener can leave an empty list behind; the next post of that event drops the entry.
    if (it->second.empty()) {
        _listeners.erase(it);
        return;
    }
    // With A and B registered, if A removes B during the post, B is still called this time; a
    // listener added meanwhile waits for the next post.
    const std::vector<EventCallback> chain = it->second;  // listeners may change while it runs
    for (const EventCallback& c : chain) c(param);      // a destroyed target is skipped
}

void EventDispatcher::RemoveListener(EventID eventID, const EventCallback& callback) {
    auto it = _listeners.find(eventID);
    if (it == _listeners.end()) return;
    auto& chain = it->second;
    // The search runs from the end, so the latest of several equal callbacks goes first.
    for (auto c = chain.rbegin(); c != chain.rend(); ++c)
        if (*c == callback) {
            // Turns the reverse iterator into a forward one on the same element: in [A, B, A],
            // removing A erases index 2 and leaves [A, B]. Erasing invalidates the loop's
            // iterator, hence the return.
            chain.erase(std::next(c).base());
            return;
        }
}

void EventDispatcher::ClearAllListener() { _listeners.clear(); }

// The pointer leads into the map itself, so it dangles once the entry is erased or the listeners
// are cleared.
const std::vector<EventCallback>* EventDispatcher::Chain(EventID eventID) const {
    auto it = _listeners.find(eventID);
    return it == _listeners.end() ? nullptr : &it->second;
}

namespace EventDispatcherExtension {
void RegisterListener(Component*, EventID eventID, EventCallback callback) {
    EventDispatcher::Instance()->RegisterListener(eventID, std::move(callback));
}
void PostEvent(Component*, EventID eventID) { EventDispatcher::Instance()->PostEvent(eventID, nullptr); }
void PostEvent(Component*, EventID eventID, Object* param) { EventDispatcher::Instance()->PostEvent(eventID, param); }
void RemoveListener(Component*, EventID eventID, const EventCallback& callback) {
    EventDispatcher::Instance()->RemoveListener(eventID, callback);
}
}  // namespace EventDispatcherExtension

namespace Common {
void Log(const std::string& message) { Debug::Log(message); }
void LogWarning(const std::string& message) { Debug::LogWarning(message); }
void Warning(bool condition, const std::string& message) {
    if (!condition) Debug::LogWarning(message);
}
// Throws in every build, unlike the standard assert macro, which NDEBUG removes.
void Assert(bool condition, const std::string& message) {
    if (!condition) throw std::logic_error(message);
}
}  // namespace Common

}  // namespace DemoObserver
