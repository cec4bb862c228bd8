#pragma once
#include "platform/core/Template.hpp"
#include "screens/QAVGUI.hpp"

class HealthBarBoss;
class TextMesh;

// The in-level HUD: the lives counter, the game-mode icons and the two corner groups that slide
// away for cinematic moments.
class QAVGUIGame : public QAVGUI {
    VOVIV_COMPONENT(QAVGUIGame, QAVGUI)
public:
    int numDeath = 0;  // the counter value last shown
    Ref<GameObject> iconGoldfish;
    Ref<GameObject> iconRealityRun;
    Ref<GameObject> iconNarrative;
    Ref<GameObject> topLeft;
    Ref<GameObject> topRight;
    Ref<GameObject> deathPanel;
    Ref<GameObject> iconDeath;
    Ref<TextMesh> textDeath;
    Ref<GameObject> timerPanel;
    Template healthBarTemplate;
    Ref<HealthBarBoss> healthBar;  // spawned on creation, hidden

    void StartCinematicMode(bool isForced);
    void StopCinematicMode(bool isForced);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Fields(Archive& a) override;

private:
    void MoveCorners(float x, bool isForced);
};
