/*
 * Runs an endless show and hide loop in a coroutine that each Reset starts afresh, so the beat
 * counts from the last reset. Show and Hide flip either an animator flag or a pair of objects,
 * depending on `type`. They also keep `isShown`, which decides whether a touch counts.
 */
#include "hazards/RhythmicObstacle.hpp"

#include "hazards/ObstacleEffects.hpp"
#include "hazards/ObstacleObject.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(RhythmicObstacle);

void RhythmicObstacle::Start() {
    if (type == Type::Animator) {
        isShown = true;
        if (!obstacleObject) obstacleObject = GetComponentInChildren<ObstacleObject>();
        if (obstacleObject) animator = obstacleObject->GetComponentInChildren<::Animator>();
    }
    Reset();
}

void RhythmicObstacle::Reset() {
    GameObject* go = gameObject();
    if (!go || go->isDestroyPending()) return;
    // False on the first call from Start, so only a reset that follows a shown phase is traced.
    const bool moved = shownSinceReset_;
    Obstacle::Reset();
    if (moved) ObstacleEffects::TraceReset(*this);
    shownSinceReset_ = false;
    isShown = false;
    Hide();
    // The old loop has to end before a new one starts, or two loops out of step would switch the
    // same part.
    StopAllCoroutines();
    // An obstacle hidden for the run has no beat.
    if (go->activeInHierarchy() && enabled()) StartCoroutine("DoRhytmicMove", DoRhytmicMove());
}

Routine RhythmicObstacle::DoRhytmicMove() {
    // With a start delay of 0.5 and the default 1.2 for the others, the part shows at 0.5, hides
    // at 1.7 and shows again at 2.9. `delayToHide` is thus the time spent shown.
    if (delayToStart > 0) co_await WaitForSeconds{delayToStart};
    for (;;) {
        Show();
        co_await WaitForSeconds{delayToHide};
        Hide();
        co_await WaitForSeconds{delayToShow};
    }
}

void RhythmicObstacle::PlayClip(const AudioClip& clip) {
    if (!clip) return;
    if (audioSource)
        SoundManager::Instance()->PlayOn(audioSource.get(), clip);
    else
        SoundManager::Instance()->Play(clip);
}

void RhythmicObstacle::Show() {
    isShown = true;
    shownSinceReset_ = true;
    if (type == Type::Animator) {
        if (animator) animator->SetBool("isShown", true);
    } else {
        if (obstacleObject) obstacleObject->gameObject()->SetActive(true);
        if (hidingObject) hidingObject->SetActive(false);
    }
    PlayClip(sfxShow);
}

void RhythmicObstacle::Hide() {
    isShown = false;
    if (type == Type::Animator) {
        if (animator) animator->SetBool("isShown", false);
    } else {
        if (obstacleObject) obstacleObject->gameObject()->SetActive(false);
        if (hidingObject) hidingObject->SetActive(true);
    }
    PlayClip(sfxHide);
}

void RhythmicObstacle::SensorTriggered() {
    if (!isTriggered) Obstacle::SensorTriggered();
}

void RhythmicObstacle::ObjectTouched(VovivCharacter* player) {
    // In Animator mode Hide leaves the collider part active, so this check is what keeps a touch
    // from counting while hidden.
    if (isShown) Obstacle::ObjectTouched(player);
}
