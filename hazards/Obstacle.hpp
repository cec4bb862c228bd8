#pragma once
#include <memory>
#include <vector>

#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/kit/IRespawnListener.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "state/ContentRecord.hpp"
#include "state/ObstacleData.hpp"

class Obstacle;
class ObstacleObject;

using ObstacleTriggered = Delegate<Obstacle*>;

// Something in a level that kills the player on contact. Its collider part (ObstacleObject)
// reports touches with "ObjectTouched"; a sensor below it starts it with "SensorTriggered".
class Obstacle : public Component, public IRespawnListener {
    VOVIV_COMPONENT(Obstacle, Component)
public:
    // How a moving or rotating obstacle waits for its trigger.
    enum class StandbyType { Normal = 0, Hidden = 1, OtherObject = 2 };
    // What it does at the end of its motion.
    enum class FinishType { Stay = 0, Hidden = 1, OtherObject = 2 };

    Event<Obstacle*> Triggered;
    bool isObstacleStatCounted = true;
    bool isHiddenInEzMode = false;
    bool isIgnoringInvincibleMode = false;
    bool isHiddenInNarrativeMode = false;
    bool isNotTriggeredInNarrativeMode = false;
    std::shared_ptr<ObstacleData> obstacleData;
    Ref<ObstacleObject> obstacleObject;
    bool isTriggered = false;

    bool isHiddenInGoldfishMode() const { return isHiddenInEzMode; }

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Obstacle>& m) {
        m("SensorTriggered", &Obstacle::SensorTriggered)("ObjectTouched", &Obstacle::ObjectTouched);
    }

    void Start() override;

    void onPlayerRespawnInThisCheckpoint(CheckPointBase* checkpoint, CharacterBehaviour* character) override;
    virtual void Reset();
    virtual void SensorTriggered();
    virtual void ObjectTouched(VovivCharacter* player);

private:
    // What a reset switched off only because of a narrative condition, which can be temporary
    // (the edition's invincibility): switched back on once the condition has gone.
    std::vector<Ref<Collider2D>> narrativeColliders_;
    bool narrativeHidden_ = false;
};

// The once-per-life state of a level script's set piece.
struct ObstacleProperties {
    bool isTriggered = false;
    Vector2 initialPosition;
    void Fields(Archive& a) { a("isTriggered", isTriggered)("initialPosition", initialPosition); }
};

// A pair of obstacles of which the earlier one goes away once the later one has triggered.
struct SequentialObstacles {
    Ref<Obstacle> obstacle;
    Ref<GameObject> previousObstacle;
    void Fields(Archive& a) { a("obstacle", obstacle)("previousObstacle", previousObstacle); }
};
