#pragma once
#include <string>

#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/kit/IRespawnListener.hpp"

// A trigger volume that tells its owner up the hierarchy when the player enters, stays in or
// leaves it. Re-armed at every respawn.
class QAVSensor : public Component, public IRespawnListener {
    VOVIV_COMPONENT(QAVSensor, Component)
public:
    static inline const std::string TAG_PLAYER = "Player";

    std::string handlerFunctionName;     // empty: "SensorTriggered"
    std::string handlerOutFunctionName;  // empty: nothing on leaving
    bool isOnlyOnce = true;
    bool isContinueChecking = false;
    bool isTriggered = false;

    void Fields(Archive& a) override {
        a("handlerFunctionName", handlerFunctionName)("handlerOutFunctionName", handlerOutFunctionName)(
            "isOnlyOnce", isOnlyOnce)("isContinueChecking", isContinueChecking);
    }

    void onPlayerRespawnInThisCheckpoint(CheckPointBase* checkpoint, CharacterBehaviour* player) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

protected:
    void Fire();
};
