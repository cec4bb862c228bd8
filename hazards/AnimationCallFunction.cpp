/*
 * Passes a handler name from an animation event on as a message, here or upwards.
 */
#include "hazards/AnimationCallFunction.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(AnimationCallFunction);

void AnimationCallFunction::CallFunction(std::string functionName) { SendMessage(functionName); }

void AnimationCallFunction::CallFunctionUpwards(std::string functionName) { SendMessageUpwards(functionName); }
