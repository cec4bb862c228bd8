#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Delegate.hpp"

namespace DemoObserver {

enum class EventID { None = 0, OnSelectDown = 1, OnSelectUp = 2, OnSelectRight = 3, OnSelectLeft = 4 };

// A callback taking one object; held weakly, equal by target and method.
using EventCallback = Delegate<Object*>;

// The bus of one scene, keyed by `EventID`. Made on first use as "Singleton - EventDispatcher";
// a second one destroys its own object. It ends with its scene and takes its listeners along.
class EventDispatcher : public Component {
    VOVIV_COMPONENT(EventDispatcher, Component)
public:
    static constexpr const char* kObjectName = "Singleton - EventDispatcher";

    static EventDispatcher* Instance();
    static bool HasInstance();

    void RegisterListener(EventID eventID, EventCallback callback);
    void PostEvent(EventID eventID, Object* param = nullptr);
    void RemoveListener(EventID eventID, const EventCallback& callback);
    void ClearAllListener();

    // The chain of an event; null without an entry.
    const std::vector<EventCallback>* Chain(EventID eventID) const;

    void Awake() override;
    void OnDestroy() override;

private:
    static inline Ref<EventDispatcher> s_instance;
    std::map<EventID, std::vector<EventCallback>> _listeners;
};

// Shorthands callable from any component; the component itself is not used.
namespace EventDispatcherExtension {
void RegisterListener(Component* listener, EventID eventID, EventCallback callback);
void PostEvent(Component* sender, EventID eventID);
void PostEvent(Component* listener, EventID eventID, Object* param);
void RemoveListener(Component* listener, EventID eventID, const EventCallback& callback);
}  // namespace EventDispatcherExtension

// A logging helper that comes with the dispatcher.
namespace Common {
void Log(const std::string& message);
void LogWarning(const std::string& message);
void Warning(bool condition, const std::string& message);
void Assert(bool condition, const std::string& message = "Assertion failed");
}  // namespace Common

}  // namespace DemoObserver
