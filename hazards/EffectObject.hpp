#pragma once
#include "hazards/BaseEffectObject.hpp"

// An effect that switches one object on while shown.
class EffectObject : public BaseEffectObject {
    VOVIV_COMPONENT(EffectObject, BaseEffectObject)
public:
    Ref<GameObject> shownObject;

    void Fields(Archive& a) override;
    void Reset() override;
    void Show() override;
    void Hide() override;
};
