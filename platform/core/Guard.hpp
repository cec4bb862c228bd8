#pragma once
#include <exception>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Log.hpp"

// Runs one callback of a component; an exception is logged with the component and the
// caller goes on (the frame, the physics step, the message walk).
template <class F>
void GuardedCall(const Component* c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("exception in ") + what + " of " + c->Describe() + ": " + e.what());
    } catch (...) {
        Debug::LogError(std::string("exception in ") + what + " of " + c->Describe());
    }
}
