#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Routine.hpp"

class GameObject;

// A jite spike that shoots out sideways instead of up, in whole physics steps.
class DidodezaJiteAttackHor : public Component {
    VOVIV_COMPONENT(DidodezaJiteAttackHor, Component)
public:
    static inline float MAX_WIDTH = 28.8f;

    Ref<GameObject> jite;

    void Fields(Archive& a) override;
    // After `delay` s the spike goes to `width` x MAX_WIDTH in `duration` nominal seconds,
    // replacing the change that moves it.
    void SetWidth(float width, float duration, float delay);
    void Reset();

private:
    Routine SetWidthDelayCo(float width, float duration, float delay);
    Routine SetWidthCo(float width, float duration);
    Coroutine moving_;
};
