#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Routine.hpp"

class Animator;
class AudioSource;
class ZazovoveObstaclePath;

// The boss of level 5d as a puppet: a body that charges along three paths, cracking the fence
// and sending the path's node messages up to the level script, and four cannons that turn,
// fire and, once beaten, spin. It keeps no health and decides nothing: the script drives it.
class BossZazovove : public Component {
    VOVIV_COMPONENT(BossZazovove, Component)
public:
    enum class State { Reveal = 0, Idle = 1, Moving = 2, Shooting = 3, Defeated = 4 };

    // Cannon animator "state" values.
    static constexpr int kCannonRest = 0;
    static constexpr int kCannonFiring = 2;
    static constexpr int kCannonAppearing = 5;
    static constexpr float kCannonTurnTime = 0.25f;

    Ref<Animator> animator;
    Ref<GameObject> body;
    std::vector<Ref<GameObject>> cannons;
    std::vector<Ref<Animator>> cannonAnimators;  // filled at creation, one per cannon
    std::vector<Vector3> cannonRotations;        // the defeat spin, made on defeat
    std::vector<Ref<ZazovoveObstaclePath>> paths;
    std::vector<float> speeds;  // filled at creation
    Ref<ZazovoveObstaclePath> path;
    int pathIndex = 0;
    float speed = 0;
    Ref<AudioSource> sfxMove;
    std::vector<AudioClip> sfxMoves;
    AudioClip sfxCannon;
    Vector2 _initialPosition;
    bool isDefeated = false;
    State state = State::Idle;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<BossZazovove>& m) {
        m.Routine("MovingCo", &BossZazovove::MovingCo)("ShootCo", &BossZazovove::ShootCo)(
            "RevealCo", &BossZazovove::RevealCo);
    }

    void Awake() override;
    void Update() override;

    void SetState(State state);
    void Move(int index);
    void InitPosition(int index);
    // Cannon i to rotation + i * 90 degrees (index below 0), or cannon `index` to rotation.
    void SetCannonRotation(float rotation, int index, bool withSound);
    void SetCannonRotationWithoutAnimation(float rotation, int index);
    void Shoot();
    void Reset();

    Routine MovingCo();
    Routine ShootCo();
    Routine RevealCo();

private:
    void SetCannonStates(int value);
    void ShakeCamera(float intensity, float duration);
    void NodeReached(int nodeIndex);
};
