#pragma once
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

// The logo screens one after another, then the main menu, loaded directly.
class SceneSplash : public Component {
    VOVIV_COMPONENT(SceneSplash, Component)
public:
    std::vector<Ref<GameObject>> screens;
    Ref<GameObject> blocker;  // not used

    void Start() override;
    void Fields(Archive& a) override;

private:
    Routine PlayCo();
};
