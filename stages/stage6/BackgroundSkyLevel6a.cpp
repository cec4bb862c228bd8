/*
 * Moves constellations from Waiting to Shown to Done by a song time the caller hands in. Awake
 * sizes the state list, Start hides the objects, and UpdateTime then steps states forward only, so
 * a clock that jumps back relights nothing.
 */
#include "stages/stage6/BackgroundSkyLevel6a.hpp"

#include <algorithm>

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(BackgroundSkyLevel6a);

void BackgroundSkyLevel6a::Fields(Archive& a) {
    a("citySky", citySky)("constellations", constellations)("constellationsTiming", constellationsTiming)(
        "offsetTiming", offsetTiming);
}

void BackgroundSkyLevel6a::Awake() { constellationsState.assign(constellations.size(), Waiting); }

void BackgroundSkyLevel6a::Start() {
    for (auto& c : constellations)
        if (c) c->SetActive(false);
}

void BackgroundSkyLevel6a::UpdateTime(float time) {
    // The lists can differ in length, so only indexes present in all three are stepped.
    const size_t n = std::min(constellations.size(), std::min(constellationsTiming.size(), constellationsState.size()));
    for (size_t i = 0; i < n; ++i) {
        GameObject* c = constellations[i].get();
        int& state = constellationsState[i];
        if (state == Waiting) {
            // With an offset of 2 and a timing of (10, 15), the constellation lights from 12 and
            // goes out from 17.
            if (time >= offsetTiming + constellationsTiming[i].x) {
                if (c) c->SetActive(true);
                state = Shown;
            }
        } else if (state == Shown) {
            if (time >= offsetTiming + constellationsTiming[i].y) {
                if (c) c->SetActive(false);
                state = Done;
            }
        }
    }
}
