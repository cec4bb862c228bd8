#pragma once
#include <string>

#include "platform/core/Component.hpp"

// Lets animation events call handlers by name on this object or up its hierarchy.
class AnimationCallFunction : public Component {
    VOVIV_COMPONENT(AnimationCallFunction, Component)
public:
    static void DeclareMessages(MessageBinder<AnimationCallFunction>& m) {
        m("CallFunction", &AnimationCallFunction::CallFunction)(
            "CallFunctionUpwards", &AnimationCallFunction::CallFunctionUpwards);
    }

    void CallFunction(std::string functionName);
    void CallFunctionUpwards(std::string functionName);
};
