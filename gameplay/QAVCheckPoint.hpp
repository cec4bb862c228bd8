#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/kit/CheckPointBase.hpp"

class QAVCheckPoint;

// Raised with the checkpoint the player touched.
using QAVCheckPointPlayerHit = Delegate<QAVCheckPoint*>;

// A checkpoint of a level. The level manager decides whether touching it makes it current.
class QAVCheckPoint : public CheckPointBase {
    VOVIV_COMPONENT(QAVCheckPoint, CheckPointBase)
public:
    // Ez checkpoints exist only in goldfish runs.
    enum class Kind { Normal = 0, Ez = 1 };

    Event<QAVCheckPoint*> PlayerHit;
    Kind kind = Kind::Normal;
    bool isFacingRightOnSpawn = true;
    bool hasPlayerBeenHere = false;  // authored: the checkpoint then ignores the player

    void Fields(Archive& a) override {
        a("kind", kind)("isFacingRightOnSpawn", isFacingRightOnSpawn)("hasPlayerBeenHere", hasPlayerBeenHere);
    }

    // The character stands here facing as authored, then every listener resets in the order
    // it was registered.
    void SpawnPlayer(CharacterBehaviour* player) override;
    Routine PlayerHitCheckPointCo(int bonus) override;
    void PlayerLeftCheckPoint() override {}
    void OnTriggerEnter2D(Collider2D* collision) override;
};
