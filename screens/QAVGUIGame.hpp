#pragma once
#include <string>

#include "platform/core/Template.hpp"
#include "screens/QAVGUI.hpp"

class HealthBarBoss;
class TextMesh;

// The in-level HUD: the lives counter, the speed-run timers with their clock hands, the
// game-mode icons, the boss bar and the two corner groups that slide away for cinematic moments.
class QAVGUIGame : public QAVGUI {
    VOVIV_COMPONENT(QAVGUIGame, QAVGUI)
public:
    int numDeath = 0;  // the counter value last shown
    Template healthBarTemplate;
    Ref<GameObject> iconGoldfish;
    Ref<GameObject> iconRealityRun;
    Ref<GameObject> iconNarrative;
    Ref<TextMesh> textStats;  // never written at run time
    Ref<GameObject> topLeft;
    Ref<GameObject> topRight;
    Ref<GameObject> deathPanel;
    Ref<GameObject> iconDeath;
    Ref<TextMesh> textDeath;
    Ref<GameObject> timerPanel;
    Ref<GameObject> timerHand;
    Ref<GameObject> timerHandMs;
    Ref<TextMesh> textTimer;  // the earlier levels of the run
    Ref<TextMesh> textTimerMs;
    Ref<TextMesh> textTimerLevel;  // the current level
    Ref<TextMesh> textTimerLevelMs;
    Ref<HealthBarBoss> healthBar;  // spawned on creation, hidden
    double globalTimeSpan = 0;     // seconds, to the millisecond
    double prevTimeSpan = 0;
    Vector3 timerHandEulerAngle;
    Vector3 timerHandMsEulerAngle;
    std::string timer;  // the last time text written

    void StartCinematicMode(bool isForced);
    void StopCinematicMode(bool isForced);

    // "1:02:05" from an hour on, "01:05" below.
    static std::string TimeText(double seconds);
    // ".500"
    static std::string MillisecondsText(double seconds);
    // A time span of `seconds`, to the nearest millisecond.
    static double Span(double seconds);

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void Fields(Archive& a) override;

private:
    void MoveCorners(float x, bool isForced);
    void ShowLives();
};
