/*
 * Fills in a level's place name and clock, then slides the card in through the base class. Two
 * coroutines keep it alive: ShowCo blinks the colon, and RandomCo, used for one stage, keeps
 * changing the time. Hide stops both before it slides the card out.
 */
#include "screens/GrowlLevel.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/i18n/NumberFormat.hpp"
#include "platform/ui/TextMesh.hpp"
#include "state/LevelData.hpp"
#include "state/QAVDataManager.hpp"
#include "state/StageData.hpp"

REGISTER_COMPONENT(GrowlLevel);

void GrowlLevel::Show(const LevelData& level) {
    isShown = true;
    if (textLocation) {
        textLocation->SetText(level.location());
        float w = textLocation->bounds().size().x;
        // Names wider than 4 units push the background right by the excess: a width of 5.5 gives x
        // = 1.5. Shorter names put it back to 0.
        if (background) {
            Vector3 p = background->localPosition;
            background->localPosition = Vector3(w > 4 ? w - 4 : 0, p.y, 0);
        }
    }
    // A random clock left from an earlier Show would overwrite the time set below.
    StopCoroutine("RandomCo");
    std::shared_ptr<StageData> stage;
    if (QAVDataManager* dm = QAVDataManager::Instance()) stage = dm->GetStage(&level);
    // A level whose stage can't be found gets its own fixed time.
    if (!stage || stage->id != "stage4")
        SetClock(level.timeHours, level.timeMinutes);
    else
        StartCoroutine("RandomCo", RandomCo());
    StartCoroutine("ShowCo", ShowCo());
    Growl::Show();
}

void GrowlLevel::Hide() {
    isShown = false;
    StopAllCoroutines();
    Growl::Hide();
}

void GrowlLevel::SetClock(int hour, int minute) {
    // Noon keeps its 12 while midnight reads 00: 13:05 becomes "01" and "05 p.m.", 0:05 becomes
    // "00" and "05 a.m.".
    if (textHour) textHour->SetText(NumberFormat::Format(hour == 12 ? hour : hour % 12, "00"));
    if (textMinute)
        textMinute->SetText(NumberFormat::Format(minute, "00") + " " + (hour >= 12 && hour <= 23 ? "p.m." : "a.m."));
    if (textTick) textTick->SetText(":");
}

// The first pass writes a blank, so the colon shows half a second later. The loop has no end of
// its own and relies on Hide to stop it.
Routine GrowlLevel::ShowCo() {
    bool on = false;
    while (true) {
        if (textTick) textTick->SetText(on ? ":" : " ");
        on = !on;
        co_await WaitForSeconds{0.5f};
    }
}

Routine GrowlLevel::RandomCo() {
    while (true) {
        SetClock(Random::Range(0, 23), Random::Range(0, 59));
        co_await WaitForFixedUpdate{4};
    }
}

void GrowlLevel::Fields(Archive& a) {
    Growl::Fields(a);
    a("textLocation", textLocation)("textHour", textHour)("textTick", textTick)("textMinute", textMinute)(
        "background", background)("isRandom", isRandom);
}
