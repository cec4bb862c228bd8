/*
 * Feeds the in-level HUD from the run state in Globals. Start chooses panels and icons for the run
 * mode, and the active state it leaves on the timer and death panels then decides whether Update
 * and FixedUpdate do any work. Update rewrites the timers and clock hands each frame, while
 * FixedUpdate touches the counter only when the global value differs from the one last shown.
 * Times are rounded to whole milliseconds before they are split, so the texts and the hands agree.
 */
#include "screens/QAVGUIGame.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/i18n/NumberFormat.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/tween/NamedTween.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/HealthBarBoss.hpp"
#include "state/Globals.hpp"

REGISTER_COMPONENT(QAVGUIGame);

namespace {
void SetActive(Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
void SetText(Ref<TextMesh>& t, const std::string& s) {
    if (t) t->SetText(s);
}
int64_t WholeMilliseconds(double seconds) { return std::llround(seconds * 1000.0); }
}  // namespace

// Rounding before the split keeps the two halves of a time in step: 59.9996 s becomes 60.0, shown
// as 01:00 and .000.
double QAVGUIGame::Span(double seconds) { return double(WholeMilliseconds(seconds)) / 1000.0; }

// Whole seconds are cut, not rounded, because the milliseconds are written apart. 3725.5 s gives a
// total of 3725, so 1 hour, 62 % 60 = 2 minutes and 5 seconds. A negative time reads as zero.
std::string QAVGUIGame::TimeText(double seconds) {
    const int64_t total = std::max<int64_t>(0, WholeMilliseconds(seconds)) / 1000;
    const int hours = int(total / 3600), minutes = int(total / 60 % 60), secs = int(total % 60);
    if (hours >= 1) return NumberFormat::Composite("{0}:{1:00}:{2:00}", {hours, minutes, secs});
    return NumberFormat::Composite("{0:00}:{1:00}", {minutes, secs});
}

std::string QAVGUIGame::MillisecondsText(double seconds) {
    const int ms = int(std::max<int64_t>(0, WholeMilliseconds(seconds)) % 1000);
    return NumberFormat::Composite(".{0:000}", {ms});
}

// Without a template, or when the spawned object lacks the component, healthBar stays empty, so
// users of it must test it first.
void QAVGUIGame::Awake() {
    Super::Awake();
    if (!healthBarTemplate) return;
    if (GameObject* go = ObjectPool::Spawn(healthBarTemplate, &transform(), Vector3(0, 0, 0)))
        healthBar = go->GetComponent<HealthBarBoss>();
    if (healthBar) healthBar->Hide(false);
}

void QAVGUIGame::ShowLives() {
    // A Space restart at no lives left leaves the counter below 0; the HUD never shows that.
    SetText(textDeath, std::to_string(std::max(0, numDeath)));
}

void QAVGUIGame::Start() {
    ShowLives();
    if (Globals::isSpeedRunMode()) {
        SetActive(timerPanel, true);
        SetActive(deathPanel, true);
        SetActive(iconGoldfish, false);
        SetActive(iconRealityRun, false);
    } else if (Globals::isRealityRunMode()) {
        SetActive(timerPanel, false);
        SetActive(deathPanel, false);
        SetActive(iconGoldfish, false);
        SetActive(iconRealityRun, true);
    } else {
        SetActive(timerPanel, false);
        SetActive(deathPanel, true);
        SetActive(iconRealityRun, false);
        SetActive(iconGoldfish, Globals::isGoldfishModeRun());
        SetActive(iconNarrative, Globals::isNarrativeModeRun());
    }
    // In the first level these placeholders stay up, because Update writes the earlier-levels time
    // only from level index 1 on.
    if (timerPanel && timerPanel->activeSelf()) {
        SetText(textTimer, "--:--");
        SetText(textTimerMs, ":---");
    }
}

void QAVGUIGame::Update() {
    if (!timerPanel || !timerPanel->activeSelf()) return;
    globalTimeSpan = Span(Globals::levelTimer);
    timer = TimeText(globalTimeSpan);
    SetText(textTimerLevel, timer);
    SetText(textTimerLevelMs, MillisecondsText(globalTimeSpan));
    if (Globals::currentLevelIndex != 0) {
        // The run's total less the current level leaves the time of the levels before it: 95.25 s
        // less 30.25 s shows 01:05 and .000.
        prevTimeSpan = Span(Globals::gameTimer - Globals::levelTimer);
        timer = TimeText(prevTimeSpan);
        SetText(textTimer, timer);
        SetText(textTimerMs, MillisecondsText(prevTimeSpan));
    }
    // one turn a minute and one a second, clockwise
    const int64_t ms = std::max<int64_t>(0, WholeMilliseconds(globalTimeSpan));
    // The seconds hand moves in whole steps of 6 degrees, so 15 s stands at -90; the other hand
    // reaches -90 at 250 ms.
    timerHandEulerAngle = Vector3(0, 0, float(ms / 1000 % 60) * -6.f);
    timerHandMsEulerAngle = Vector3(0, 0, float(ms % 1000) * -0.36f);
    if (timerHand) timerHand->transform().localEulerAngles = timerHandEulerAngle;
    if (timerHandMs) timerHandMs->transform().localEulerAngles = timerHandMsEulerAngle;
}

void QAVGUIGame::FixedUpdate() {
    if (!deathPanel || !deathPanel->activeSelf()) return;
    // numDeath doubles as the memory of what is on screen, so the shake and the trace event run
    // once per change.
    if (Globals::gameNumDeaths == numDeath) return;
    numDeath = Globals::gameNumDeaths;
    ShowLives();
    Trace::Event("hud").Int("lives", std::max(0, numDeath));
    if (textDeath)
        NamedTween::ShakeScale(textDeath->gameObject(),
                               {{"time", 0.8f}, {"x", 0.05f}, {"y", 0.05f}, {"ignoretimescale", true}});
    if (iconDeath)
        NamedTween::ShakeScale(iconDeath.get(), {{"time", 0.8f}, {"x", 0.4f}, {"y", 0.4f}, {"ignoretimescale", true}});
}

// The left corner goes to -x and the right one to x, so 3 slides them apart and 0 brings them
// back. Their resting place must therefore be local x 0.
void QAVGUIGame::MoveCorners(float x, bool isForced) {
    GameObject* corners[] = {topLeft.get(), topRight.get()};
    float targets[] = {-x, x};
    for (int i = 0; i < 2; ++i) {
        GameObject* c = corners[i];
        if (!c) continue;
        // Ends a slide still under way, which would otherwise compete with the new target when the
        // mode is switched quickly.
        NamedTween::Stop(c);
        if (isForced) {
            Vector3 p = c->transform().localPosition;
            c->transform().localPosition = Vector3(targets[i], p.y, 0);
        } else {
            NamedTween::MoveTo(c, {{"time", 0.8f}, {"x", targets[i]}, {"islocal", true}});
        }
    }
}

void QAVGUIGame::StartCinematicMode(bool isForced) { MoveCorners(3, isForced); }
void QAVGUIGame::StopCinematicMode(bool isForced) { MoveCorners(0, isForced); }

void QAVGUIGame::Fields(Archive& a) {
    QAVGUI::Fields(a);
    a("numDeath", numDeath)("healthBarTemplate", healthBarTemplate)("iconGoldfish", iconGoldfish)(
        "iconRealityRun", iconRealityRun)("iconNarrative", iconNarrative)("textStats", textStats)("topLeft", topLeft)(
        "topRight", topRight)("deathPanel", deathPanel)("iconDeath", iconDeath)("textDeath", textDeath)(
        "timerPanel", timerPanel)("timerHand", timerHand)("timerHandMs", timerHandMs)("textTimer", textTimer)(
        "textTimerMs", textTimerMs)("textTimerLevel", textTimerLevel)("textTimerLevelMs", textTimerLevelMs);
}
