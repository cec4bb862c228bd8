/*
 * Reset hides the part and cancels a pending appearance; an accepted trigger starts ShowCo, which
 * waits out the delay, then plays the sound and shows the part. The inherited isTriggered links
 * the two: it blocks repeats until the next Reset clears it.
 */
#include "hazards/HiddenObstacle.hpp"

#include "hazards/ObstacleEffects.hpp"
#include "hazards/ObstacleObject.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(HiddenObstacle);

void HiddenObstacle::Reset() {
    GameObject* go = gameObject();
    if (!go || go->isDestroyPending()) return;
    // Read before the base Reset, which clears the flag.
    const bool moved = isTriggered;
    Obstacle::Reset();
    if (moved) ObstacleEffects::TraceReset(*this);
    if (!obstacleObject) obstacleObject = GetComponentInChildren<ObstacleObject>();
    if (obstacleObject) obstacleObject->Reset();
    if (!hiddenObject && obstacleObject) hiddenObject = obstacleObject->gameObject();
    if (hiddenObject) hiddenObject->SetActive(false);
    // Otherwise a reset during the delay would still let the part appear.
    StopCoroutine("ShowCo");
}

void HiddenObstacle::SensorTriggered() {
    if (isTriggered) return;
    Obstacle::SensorTriggered();
    if (!isTriggered) return;  // refused (a narrative run): it stays hidden
    ObstacleEffects::TraceTriggered(*this);
    StartCoroutine("ShowCo", ShowCo());
}

Routine HiddenObstacle::ShowCo() {
    if (delay > 0) co_await WaitForSeconds{delay};
    audioSource = ObstacleEffects::PlaySound(SFXClipShow, SFXShow);
    if (hiddenObject) hiddenObject->SetActive(true);
}
