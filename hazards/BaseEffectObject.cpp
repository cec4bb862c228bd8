/*
 * Runs the hidden/shown cycle that the effect classes build on. Awake sorts the conditions on the
 * object by type; Update then polls the show condition while hidden and the hide condition while
 * shown, and calls the virtual Show and Hide. The respawn callback goes through the virtual Reset,
 * which also makes a spent one-time effect available again.
 */
#include "hazards/BaseEffectObject.hpp"

#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "hazards/BaseEffectObjectEvent.hpp"
#include "hazards/EffectObjectEventPosition.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"

REGISTER_COMPONENT(BaseEffectObject);

void BaseEffectObject::Fields(Archive& a) {
    a("isJustOnce", isJustOnce)("SFXShow", SFXShow)("SFXShowClip", SFXShowClip)("shakeIntensity", shakeIntensity)(
        "shakeDuration", shakeDuration);
}

void BaseEffectObject::Awake() {
    // In component order: the last condition of each type wins.
    for (BaseEffectObjectEvent* e : GetComponents<BaseEffectObjectEvent>()) {
        if (e->type == BaseEffectObjectEvent::EventType::Show)
            showEvent = e;
        else if (e->type == BaseEffectObjectEvent::EventType::Hide)
            hideEvent = e;
    }
    // A positional hide condition also lends its watched object. Its own test is false for an
    // inactive object, so Update needs the object itself to notice that it has disappeared.
    if (auto* position = dynamic_cast<EffectObjectEventPosition*>(hideEvent.get()))
        hideEventObject = position->watchedObject.get();
}

void BaseEffectObject::Start() { isShown = false; }

void BaseEffectObject::onPlayerRespawnInThisCheckpoint(CheckPointBase*, CharacterBehaviour*) {
    if (!gameObject() || isDestroyPending() || gameObject()->isDestroyPending()) return;
    Reset();
}

void BaseEffectObject::Reset() {
    hideEventObjectIsShown = false;
    isShown = false;
    isEnabled = true;
}

void BaseEffectObject::Update() {
    if (!isEnabled) return;
    const bool watchedActive = hideEventObject && hideEventObject->activeInHierarchy();
    if (watchedActive) hideEventObjectIsShown = true;
    if (isShown) {
        // The object must have been seen active since the last reset; otherwise one that starts
        // inactive would count as gone and hide the effect at once.
        const bool watchedGone = hideEventObject && hideEventObjectIsShown && !watchedActive;
        if ((hideEvent && hideEvent->IsSatisfied()) || watchedGone) Hide();
    } else if (showEvent && showEvent->IsSatisfied()) {
        Show();
    }
}

void BaseEffectObject::Show() {
    isShown = true;
    if (!SFXShow.empty()) SoundManager::Instance()->Play(SFXShow);
    if (SFXShowClip) SoundManager::Instance()->Play(SFXShowClip);
    if (shakeDuration > 0 && shakeIntensity > 0)
        if (QAVLevelManager* lm = QAVLevelManager::InstanceQAV())
            if (lm->cameraQAV) lm->cameraQAV->Shake(Vector3{shakeIntensity, shakeDuration, 1});
    Trace::Event("effect").Str("name", gameObject()->name).Str("state", "shown");
}

void BaseEffectObject::Hide() {
    isShown = false;
    // A one-time effect stops polling here, after its first full cycle, until Reset enables it.
    if (isJustOnce) isEnabled = false;
    Trace::Event("effect").Str("name", gameObject()->name).Str("state", "hidden");
}
