/*
 * Places a boss bar's icon at the end of its red bar: the icon's starting x counts as the full-bar
 * position and is scaled by the red bar's x scale on every update.
 */
#include "screens/HealthBarBossBar.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"

REGISTER_COMPONENT(HealthBarBossBar);
REGISTER_COMPONENT(HealthBarBossBarTwin);

void HealthBarBossBar::Awake() {
    if (!icon) return;
    const Vector3 p = icon->transform().localPosition;
    iconMaxX = p.x;
    iconPosition = Vector2(p.x, p.y);
}

void HealthBarBossBar::Update() {
    if (!icon || !redBar) return;
    // With iconMaxX 4 and a red scale of 0.5, the icon stands at x 2.
    icon->transform().localPosition = Vector3(iconMaxX * redBar->transform().localScale.x, iconPosition.y, 0);
}

void HealthBarBossBar::Fields(Archive& a) { a("whiteBar", whiteBar)("redBar", redBar)("icon", icon); }

void HealthBarBossBarTwin::Fields(Archive& a) {
    HealthBarBossBar::Fields(a);
    a("whiteBar2", whiteBar2)("redBar2", redBar2);
}
