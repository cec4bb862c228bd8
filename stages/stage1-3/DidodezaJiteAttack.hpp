#pragma once
#include <vector>

#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Routine.hpp"

class GameObject;

// One lethal jite spike of the giant: it rises out of the ground and sinks back in whole
// physics steps, and wears a freshly drawn look each time it has sunk.
class DidodezaJiteAttack : public Component {
    VOVIV_COMPONENT(DidodezaJiteAttack, Component)
public:
    static inline float MAX_HEIGHT = 5.5f;
    // One 60 Hz frame: a change is cut into this many pieces, one per physics step.
    static constexpr float kStep = 0.016666668f;

    Ref<GameObject> jite;  // the body that moves
    std::vector<Ref<GameObject>> jiteChars;  // its looks, one shown

    void Fields(Archive& a) override;

    void Start() override;
    // After `delay` s the spike goes to `height` x MAX_HEIGHT in `duration` nominal seconds;
    // the order then replaces whatever change is moving the spike.
    void SetHeight(float height, float duration, float delay);
    // Back on the ground line at once, every pending and moving change dropped.
    void Reset();

    // The physics steps a change of `duration` takes.
    static int Steps(float duration);

private:
    Routine SetHeightDelayCo(float height, float duration, float delay);
    Routine SetHeightCo(float height, float duration);
    void ChooseLook();
    Coroutine moving_;
};
