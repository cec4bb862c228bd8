#pragma once
#include <vector>

#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"

// The night sky of the final walk: constellations light up and go out at fixed song times, once
// per scene load; the city skyline waits for the city sensor.
class BackgroundSkyLevel6a : public Component {
    VOVIV_COMPONENT(BackgroundSkyLevel6a, Component)
public:
    enum State { Waiting = 0, Shown = 1, Done = 2 };

    Ref<GameObject> citySky;
    std::vector<Ref<GameObject>> constellations;
    std::vector<Vector2> constellationsTiming;  // x: shown from, y: hidden from (song seconds)
    float offsetTiming = 0;
    std::vector<int> constellationsState;

    void Fields(Archive& a) override;
    void Awake() override;
    void Start() override;
    // One step at most per constellation and call, so a constellation whose hide time has
    // already passed when it lights up goes out on the next call.
    void UpdateTime(float time);
};
