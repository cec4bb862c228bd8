#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Delegate.hpp"

enum class EventTypes { LevelRes = 0, UINit = 1 };
const char* EventTypesName(EventTypes t);

// A callback without arguments. Two are equal when they name the same method on the same
// target; the target is held weakly and a destroyed one is skipped.
using CallBack = Delegate<>;

// Raised on misuse of the bus (an empty chain sent or removed from, mixed callback shapes).
class EventCenterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The static bus of the edition, keyed by `EventTypes`. Its own lines go to standard output.
class EventCenter {
public:
    static void AddListener(EventTypes eventType, CallBack callBack);
    static void RemoveListener(EventTypes eventType, CallBack callBack);
    static void send(EventTypes eventType);

    // The chain of an event; null without an entry.
    static const std::vector<CallBack>* Chain(EventTypes eventType);
    static void ResetForTests();

private:
    static inline std::map<EventTypes, std::vector<CallBack>> m_EventTable;
};

// Two event numbers nothing reads.
class EventDef {
public:
    int moDeath = 101;
    int heroDeath = 102;
};
