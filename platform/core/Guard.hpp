#pragma once
#include <exception>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"

// Runs one callback of an object (a component's hook, a handler, a tween's step); an exception
// is logged with the object and the caller goes on (the frame, the physics step, the message
// walk). Every callback the engine makes goes through here.
template <class F>
void GuardedCall(const Object* owner, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("exception in ") + what + " of " + (owner ? owner->Describe() : "a destroyed object") +
                        ": " + e.what());
    } catch (...) {
        Debug::LogError(std::string("exception in ") + what + " of " + (owner ? owner->Describe() : "a destroyed object"));
    }
}
