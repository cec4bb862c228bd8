// The growls' texts: the memento countdown and the title card's clock.
#include "platform/core/GameObject.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/GrowlLevel.hpp"
#include "screens/GrowlMemento.hpp"
#include "state/LevelData.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// Calls the growls' text methods directly, without stepping a frame, so each text must be written
// by the time the call returns.
class GrowlTest : public EngineTest {
protected:
    TextMesh* Text(const char* name) { return GameObject::Create(name)->AddComponent<TextMesh>(); }
};

TEST_F(GrowlTest, TheMementoCountdownShowsItsSecondsAndTurnsTheHand) {
    auto* growl = GameObject::Create("Growl")->AddComponent<GrowlMemento>();
    growl->textTimer = Text("Timer");
    growl->clockHand = GameObject::Create("Hand");
    struct Case {
        float t;
        const char* text;
        float angle;
    } cases[] = {{1.5f, "1.5s", 0}, {0.75f, "0.75s", -180}, {1.0f, "1.0s", -120}, {0.5f, "0.5s", -240}};
    // The hand turns clockwise by the share of time used up: 0.75 of 1.5 seconds left gives -(1 -
    // 0.5) * 360 = -180 degrees, and 0.5 left gives -240. The text keeps at least one decimal,
    // hence "1.0s".
    for (const Case& c : cases) {
        growl->UpdateTimer(c.t, 1.5f);
        EXPECT_EQ(growl->textTimer->text, c.text);
        EXPECT_NEAR(growl->clockHand->transform().localEulerAngles.z, c.angle, 0.01f) << c.t;
    }
}

TEST_F(GrowlTest, TheTitleCardClockIsTwelveHourWithItsHalfOfTheDay) {
    auto* growl = GameObject::Create("Growl")->AddComponent<GrowlLevel>();
    growl->textHour = Text("Hour");
    growl->textMinute = Text("Minute");
    growl->textTick = Text("Tick");
    struct Case {
        int h, m;
        const char *hour, *minute;
    } cases[] = {{11, 5, "11", "05 a.m."}, {12, 30, "12", "30 p.m."}, {0, 15, "00", "15 a.m."}, {23, 59, "11", "59 p.m."}};
    LevelData level;
    // Only hours above 12 are reduced, 23 to 11. Noon stays 12 and turns p.m., while midnight
    // reads 00 and not 12. The half of the day is part of the minute text, after the padded
    // minutes.
    for (const Case& c : cases) {
        level.timeHours = c.h;
        level.timeMinutes = c.m;
        growl->Show(level);
        EXPECT_EQ(growl->textHour->text, c.hour) << c.h << ":" << c.m;
        EXPECT_EQ(growl->textMinute->text, c.minute) << c.h << ":" << c.m;
    }
}

}  // namespace
