/*
 * Spawns the level's screens from templates and passes the steps of a player's death on to them.
 * Awake publishes the manager first and then creates the screens, each of which may be absent when
 * its template is empty. The death receiver is registered once for the program and looks the
 * manager up on each report, so it holds no pointer to a scene that has ended.
 */
#include "screens/QAVGUIManager.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "screens/GUICinematics.hpp"
#include "screens/GUIControl.hpp"
#include "screens/QAVGUIGame.hpp"
#include "screens/ScreenData.hpp"
#include "screens/ScreenDead.hpp"
#include "screens/ScreenGrowl.hpp"
#include "screens/ScreenIdle.hpp"
#include "screens/ScreenPause.hpp"
#include "state/DeathReport.hpp"

REGISTER_COMPONENT(QAVGUIManager);

namespace {
// The in-level screens' share of a death: the death screen opens on the last life and goes
// when the player is back; the HUD goes as a reality run's ending fades in.
const bool kTakesDeaths = [] {
    // Registration happens during static initialisation, before a manager exists, hence the lookup
    // inside the handler and the null tests on both manager and screen.
    DeathReport::Receive(DeathReport::Owner::Screens, [](DeathReport& death) {
        QAVGUIManager* gui = QAVGUIManager::Instance();
        switch (death.step) {
        case DeathReport::Step::NoLivesLeft:
            if (gui && gui->screenDead)
                gui->screenDead->Show(death.level, death.obstacleRecord);
            else
                Debug::LogError("KillPlayer: no death screen in this scene");
            break;
        case DeathReport::Step::RunEndFades:
            if (gui && gui->GUI) gui->GUI->Hide();
            break;
        case DeathReport::Step::Respawned:
            if (gui && gui->screenDead) gui->screenDead->Hide();
            break;
        default:
            break;
        }
    });
    return true;
}();
}  // namespace

namespace {
// Returns null for an empty template, a failed spawn or an object without a T; the callers in
// Awake then skip that screen.
template <class T>
T* SpawnScreen(const Template& t, Transform* parent) {
    if (!t) return nullptr;
    GameObject* go = ObjectPool::Spawn(t, parent, Vector3(0, 0, 10));
    return go ? go->GetComponentInChildren<T>(true) : nullptr;
}
}  // namespace

void QAVGUIManager::Awake() {
    // Set before the spawning below, so code that runs while a screen is created, hidden or shown
    // can already reach Instance().
    _instance = FindObjectOfType<QAVGUIManager>();
    if (!_instance) _instance = this;
    Transform* parent = &transform();
    // each screen's own Hide and Show run, so the screens start as they define
    if ((screenDead = SpawnScreen<ScreenDead>(screenDeadTemplate, parent))) screenDead->Hide();
    if ((screenPause = SpawnScreen<ScreenPause>(screenPauseTemplate, parent))) screenPause->Hide();
    if ((screenData = SpawnScreen<ScreenData>(screenDataTemplate, parent))) screenData->Hide();
    // Neither Hide nor Show is called on this screen, so it starts in whatever state its own
    // object has.
    screenGrowl = SpawnScreen<ScreenGrowl>(screenGrowlTemplate, parent);
    if ((screenIdle = SpawnScreen<ScreenIdle>(screenIdleTemplate, parent))) screenIdle->Hide();
    if ((GUI = SpawnScreen<QAVGUIGame>(QAVGUIGameTemplate, parent))) GUI->Show();
    // The member of the same name hides the class here, so the type needs the leading ::.
    if ((GUICinematics = SpawnScreen<::GUICinematics>(GUICinematicsTemplate, parent))) GUICinematics->Show();
}

void QAVGUIManager::OnDestroy() {
    // Clears the pointer only if it still names this object; a manager destroyed late must not
    // erase its successor.
    if (_instance.get() == this) _instance = nullptr;
}

void QAVGUIManager::Fields(Archive& a) {
    a("QAVGUIGameTemplate", QAVGUIGameTemplate)("screenPauseTemplate", screenPauseTemplate)(
        "screenDeadTemplate", screenDeadTemplate)("screenDataTemplate", screenDataTemplate)(
        "screenGrowlTemplate", screenGrowlTemplate)("screenIdleTemplate", screenIdleTemplate)(
        "GUICinematicsTemplate", GUICinematicsTemplate)("GUIControl", GUIControl);
}
