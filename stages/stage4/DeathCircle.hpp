#pragma once
#include <vector>

#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

class Animator;
class GameObject;
class TrailRenderer;
class VovivCharacter;

// One flower-eye of the death circle: its eye opens, closes and winks, its flower pulses with
// the beat and its pupil looks along `direction`. The lethal part is `obstacleCollider`.
class DeathCircleItem : public Component {
    VOVIV_COMPONENT(DeathCircleItem, Component)
public:
    Ref<Animator> flowerAnimator;  // may be absent
    Ref<Animator> eyeAnimator;
    Ref<GameObject> eyeBall;  // the pupil
    Ref<GameObject> obstacleCollider;
    Vector2 eyeBallRadius{0.44f, 0.22f};
    float direction = 0;
    Vector2 position;

    void Fields(Archive& a) override;
    void OpenEye();
    void CloseEye();
    void Wink();
    void Beat(int beatNum);
    virtual void SetDirection(float direction);

private:
    Routine WinkCo();
};

class DeathCircleItemGrief : public DeathCircleItem {
    VOVIV_COMPONENT(DeathCircleItemGrief, DeathCircleItem)
public:
    Ref<GameObject> arrow;

    void Fields(Archive& a) override;
    void SetDirection(float direction) override;
};

class DeathCircleItemJoy : public DeathCircleItem {
    VOVIV_COMPONENT(DeathCircleItemJoy, DeathCircleItem)
public:
    void SetDirection(float direction) override { DeathCircleItem::SetDirection(direction); }
};

class DeathCircleItemRage : public DeathCircleItem {
    VOVIV_COMPONENT(DeathCircleItemRage, DeathCircleItem)
};

// The central eye of the death circle.
class DeathCircleEyeBall : public Component {
    VOVIV_COMPONENT(DeathCircleEyeBall, Component)
public:
    Ref<Animator> eyeAnimator;
    float eyeBallRadius = 1.1f;  // farthest the pupil goes from the centre
    Ref<GameObject> eyeBall;     // the pupil
    Ref<TrailRenderer> trail;

    void Fields(Archive& a) override;
    void OpenEye();
    void CloseEye();
    void Wink();
    void Hide();
    void Show();

private:
    Routine WinkCo();
};

// A ring of flower-eyes spinning round a central eye. Its radius follows hit points that
// decay over time; the eyes watch the player, or look along the heading the level gives.
class DeathCircle : public Component {
    VOVIV_COMPONENT(DeathCircle, Component)
public:
    static constexpr float DEFAULT_RADIUS = 5.0f;

    std::vector<Ref<DeathCircleItem>> items;
    Ref<DeathCircleEyeBall> eyeBall;
    float direction = 0;  // degrees
    float angularSpeed = 150;
    float minScale = 0.2f, maxScale = 1.6f;
    float currentScale = 1.6f;
    float scaleChangeSpeed = 1;
    float HP = 100, maxHP = 100, decayHP = 3;
    bool isDirectionEnabled = false;
    int beatNumMax = 2, beatNum = 0;
    Ref<VovivCharacter> player;
    float rotationDegree = 0;
    float degree = 0;
    Vector2 position;
    float scale = 1;  // target scale

    void Fields(Archive& a) override;
    void Reset();
    void EnableDirection() { isDirectionEnabled = true; }
    void DisableDirection() { isDirectionEnabled = false; }
    void SetDirection(float dir) { direction = dir; }
    void ChangePosition(Vector3 newPosition);
    void OpenEye();
    void CloseEye();
    void Wink();
    void Beat();
    void Update() override;
    void FixedUpdate() override;

    // The ring's layout and look for a frame of `dt`, and its size for a physics step.
    void UpdateRing(float dt);
    void UpdateScale(float dt);
};
