#include "screens/QAVGUIGame.hpp"

#include <string>

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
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
}  // namespace

void QAVGUIGame::Awake() {
    Super::Awake();
    if (!healthBarTemplate) return;
    if (GameObject* go = ObjectPool::Spawn(healthBarTemplate, &transform(), Vector3(0, 0, 0)))
        healthBar = go->GetComponent<HealthBarBoss>();
    if (healthBar) healthBar->Hide(false);
}

void QAVGUIGame::Start() {
    if (textDeath) textDeath->SetText(std::to_string(numDeath));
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
}

void QAVGUIGame::FixedUpdate() {
    if (!deathPanel || !deathPanel->activeSelf()) return;
    if (Globals::gameNumDeaths == numDeath) return;
    numDeath = Globals::gameNumDeaths;
    if (textDeath) {
        textDeath->SetText(std::to_string(numDeath));
        NamedTween::ShakeScale(textDeath->gameObject(),
                               {{"time", 0.8f}, {"x", 0.05f}, {"y", 0.05f}, {"ignoretimescale", true}});
    }
    if (iconDeath)
        NamedTween::ShakeScale(iconDeath.get(), {{"time", 0.8f}, {"x", 0.4f}, {"y", 0.4f}, {"ignoretimescale", true}});
}

void QAVGUIGame::MoveCorners(float x, bool isForced) {
    GameObject* corners[] = {topLeft.get(), topRight.get()};
    float targets[] = {-x, x};
    for (int i = 0; i < 2; ++i) {
        GameObject* c = corners[i];
        if (!c) continue;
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
    a("numDeath", numDeath)("iconGoldfish", iconGoldfish)("iconRealityRun", iconRealityRun)("iconNarrative",
                                                                                             iconNarrative)(
        "topLeft", topLeft)("topRight", topRight)("deathPanel", deathPanel)("iconDeath", iconDeath)(
        "textDeath", textDeath)("timerPanel", timerPanel)("healthBarTemplate", healthBarTemplate);
}
