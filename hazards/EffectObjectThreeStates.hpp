#pragma once
#include "hazards/BaseEffectObject.hpp"

class Animator;

// An effect with an animated way out: hidden (object off), shown (object on, "isShown" true)
// and hiding (object still on, "isShown" false, its animation playing out).
class EffectObjectThreeStates : public BaseEffectObject {
    VOVIV_COMPONENT(EffectObjectThreeStates, BaseEffectObject)
public:
    Ref<GameObject> shownObject;
    Ref<Animator> animator;  // in the shown object's children, taken on first start

    void Fields(Archive& a) override;
    void Start() override;
    void Reset() override;
    void Show() override;
    void Hide() override;
};
