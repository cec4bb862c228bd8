#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"

// One boss's bar set: the red bar shows the value, the white one lags behind it. The icon
// rides on the end of the red bar.
class HealthBarBossBar : public Component {
    VOVIV_COMPONENT(HealthBarBossBar, Component)
public:
    Ref<GameObject> whiteBar;
    Ref<GameObject> redBar;
    Ref<GameObject> icon;  // optional
    Vector2 iconPosition;
    float iconMaxX = 0;

    void Awake() override;
    void Update() override;
    void Fields(Archive& a) override;
};

// The twin-snake set: a second pair driven on its own. Its icon stays where it is.
class HealthBarBossBarTwin : public HealthBarBossBar {
    VOVIV_COMPONENT(HealthBarBossBarTwin, HealthBarBossBar)
public:
    Ref<GameObject> whiteBar2;
    Ref<GameObject> redBar2;

    void Update() override {}
    void Fields(Archive& a) override;
};
