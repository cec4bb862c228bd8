/*
 * Holds and releases the whole game: time scale, sounds, music, controller rumble and the two
 * pause screens change together in Pause and UnPause. Paused and pauseType carry the state between
 * calls, and Pause compares them to tell a first press from a repeat or a switch. Freezing the
 * character is separate and leaves the time scale alone.
 */
#include "gameplay/QAVGameManager.hpp"

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"
#include "screens/QAVGUIManager.hpp"
#include "screens/ScreenData.hpp"
#include "screens/ScreenPause.hpp"

REGISTER_COMPONENT(QAVGameManager);

namespace {

const char* KindName(QAVGameManager::PauseType type) {
    return type == QAVGameManager::PauseType::Pause ? "Pause" : "Data";
}

// The level camera, for its rumble.
QAVCameraController* LevelCamera() {
    // The level manager's reference is preferred; the search serves while that is still empty or
    // there is no level manager.
    if (QAVLevelManager* lm = QAVLevelManager::InstanceQAV(); lm && lm->cameraQAV) return lm->cameraQAV.get();
    return FindObjectOfType<QAVCameraController>();
}

}  // namespace

QAVGameManager* QAVGameManager::InstanceQAV() {
    if (_instanceQAV) return _instanceQAV.get();
    // One is made only if none is registered and none sits in the scene, or there would be two.
    if (!GameManagerBase::HasInstance() && !FindObjectOfType<QAVGameManager>())
        GameObject::Create(kClassName)->AddComponent<QAVGameManager>();
    // The cast gives null for a manager of another class. The cache then stays empty and each call
    // tries again, while `told` keeps the error to one line.
    _instanceQAV = dynamic_cast<QAVGameManager*>(GameManagerBase::Instance());
    static bool told = false;
    if (!_instanceQAV && !told) {
        told = true;
        Debug::LogError("QAVGameManager: the run's game manager is a plain kit manager");
    }
    return _instanceQAV.get();
}

VovivCharacter* QAVGameManager::PlayerQAV() const { return dynamic_cast<VovivCharacter*>(Player.get()); }

void QAVGameManager::Awake() {
    // A manager that fails to claim the instance must not replace the cached one.
    if (!ClaimInstance()) return;
    _instanceQAV = this;
}

void QAVGameManager::SetTimeScale(float newTimeScale) { Time::SetTimeScale(newTimeScale); }

void QAVGameManager::ResetTimeScale() { Time::SetTimeScale(1.f); }

void QAVGameManager::Pause(PauseType type) {
    // Each kind has its own permission, tested before the toggle: while it is withdrawn, the same
    // kind cannot resume through here either, though UnPause can.
    if (type == PauseType::Pause ? !canBePaused : !canViewData) return;
    // Without a level manager there is no transition to wait for.
    if (QAVLevelManager* lm = QAVLevelManager::InstanceQAV(); lm && lm->isLevelTransition) return;
    if (Paused && type == pauseType) {
        UnPause();
        return;
    }
    // Skipped when switching screens: going from Pause to Data finds time, sound and rumble
    // already held and only swaps the screens below.
    if (!Paused) {
        SetTimeScale(0.f);
        Paused = true;
        SoundManager::Instance()->PauseAll();
        BGMusicManager::Instance()->PauseMusic();
        if (QAVCameraController* camera = LevelCamera()) camera->Pause();
    }
    if (QAVGUIManager* gui = QAVGUIManager::Instance()) {
        if (type == PauseType::Pause) {
            if (gui->screenData) gui->screenData->Hide();
            if (gui->screenPause) gui->screenPause->Show();
        } else {
            if (gui->screenPause) gui->screenPause->Hide();
            if (gui->screenData) gui->screenData->Show();
        }
    }
    // Written only now, because the toggle test above needs the kind of the previous call.
    pauseType = type;
    TraceEvent e = Trace::Event("pause");
    e.Str("type", KindName(type));
    if (VovivCharacter* boy = PlayerQAV()) e.Num("x", boy->transform().position().x).Num("y", boy->transform().position().y);
}

void QAVGameManager::UnPause() {
    // UnPause is also called when nothing is paused, as on the way to the map; the flag keeps such
    // a call out of the trace.
    const bool wasPaused = Paused;
    ResetTimeScale();
    Paused = false;
    SoundManager::Instance()->ResumeAll();
    if (QAVGUIManager* gui = QAVGUIManager::Instance()) {
        if (gui->screenPause) gui->screenPause->Hide();
        if (gui->screenData) gui->screenData->Hide();
    }
    if (QAVCameraController* camera = LevelCamera()) camera->UnPause();
    BGMusicManager::Instance()->ResumeMusic();
    if (wasPaused) Trace::Event("unpause").Str("type", KindName(pauseType));
}

void QAVGameManager::FreezeCharacter() { GameManagerBase::FreezeCharacter(); }

void QAVGameManager::FreezeCharacter(bool staticFloating) {
    FreezeCharacter();
    isStaticFloating = staticFloating;
}

void QAVGameManager::UnFreezeCharacter() {
    // Set on the registered kit instance, the one the rest of the game reads.
    GameManagerBase::Instance()->CanMove = true;
    isStaticFloating = false;
}
