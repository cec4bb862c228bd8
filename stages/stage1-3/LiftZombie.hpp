#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"

class GameObject;
class VovivCharacter;

// A lift cabin with two sliding doors and a zombie inside: the doors open wider the closer the
// boy comes, and the zombie turns to face him. A level script may take the doors over.
class LiftZombie : public Component {
    VOVIV_COMPONENT(LiftZombie, Component)
public:
    Ref<GameObject> leftDoor;
    Ref<GameObject> rightDoor;
    Ref<GameObject> zombie;
    Ref<VovivCharacter> player;
    bool isAutomatic = true;
    float door_maxDistance = 1.6f;
    float maxDistance = 10;
    float minDistance = 4;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<LiftZombie>& m) { m("Open", &LiftZombie::Open)("Close", &LiftZombie::Close); }

    void Start() override;
    void FixedUpdate() override;
    void Open();
    void Close();

    // How far open the doors are (0 closed, 1 open) for a horizontal distance `d`; with equal
    // limits a step: open at or within the limit.
    static float OpenRatio(float d, float minDistance, float maxDistance);
    // The zombie's horizontal scale after facing a player at `playerX`.
    static float FacingScale(float playerX, float zombieX, float scaleX);

private:
    void MoveDoors(float leftX, float rightX);
};
