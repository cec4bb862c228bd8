/*
 * Drives the hands of a wall clock. Start brings the authored hour and minute into range and draws
 * a second, then the endless Tick coroutine advances the second, redraws all hands and plays the
 * tick sound.
 */
#include "hazards/AnalogClock.hpp"

#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(AnalogClock);

namespace {
// Handles negative values too: Wrap(-1, 12) is (-1 + 12) % 12 = 11, where a plain % would give -1.
int Wrap(int v, int n) { return ((v % n) + n) % n; }

void SetAngle(GameObject* hand, float degrees) {
    if (!hand) return;
    Vector3 e = hand->transform().localEulerAngles;
    hand->transform().localEulerAngles = {e.x, e.y, degrees};
}
}  // namespace

void AnalogClock::Fields(Archive& a) {
    a("hourHand", hourHand)("minuteHand", minuteHand)("secondHand", secondHand)("hour", hour)("minute", minute);
}

void AnalogClock::Start() {
    hour = Wrap(hour, 12);
    minute = Wrap(minute, 60);
    second = Random::Range(0, 60);
    StartCoroutine("Tick", Tick());
}

// The first tick comes at once.
Routine AnalogClock::Tick() {
    for (;;) {
        second = (second + 1) % 60;
        UpdateView();
        SoundManager::Instance()->Play("sfx_clock_tick");
        co_await WaitForSeconds{1};
    }
}

void AnalogClock::UpdateView() {
    SetAngle(minuteHand.get(), 90.f - minute * 6.f);
    // The hour hand creeps on with the minutes: 3:30 gives 90 - (90 + 15) = -15 degrees.
    SetAngle(hourHand.get(), 90.f - (hour / 12.f * 360.f + minute / 60.f * 30.f));
    SetAngle(secondHand.get(), 90.f - second * 6.f);
}
