#pragma once
#include "platform/core/Component.hpp"

// The start-of-level offer panel of the levels with an advert aid. After a rewarded continue
// it makes the boy invincible for a short while.
class GameTipsStop : public Component {
    VOVIV_COMPONENT(GameTipsStop, Component)
public:
    static constexpr float kWudiSeconds = 7;

    // Starts the invincibility when the level's advert aid is active; nothing otherwise.
    void StartWudi();

    void OnDestroy() override;

private:
    Routine gameWudi();
};
