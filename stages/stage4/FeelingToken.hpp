#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"

class Collider2D;
class GameObject;

// The pick-up that starts a level's death-circle phase: touched by the boy once a life, it
// hides and sends "TokenTouched" up the hierarchy with itself as the argument.
class FeelingToken : public Component {
    VOVIV_COMPONENT(FeelingToken, Component)
public:
    bool isTriggered = false;
    Ref<GameObject> icon;

    void Fields(Archive& a) override { a("isTriggered", isTriggered)("icon", icon); }
    void Reset();
    void Hide();
    void OnTriggerEnter2D(Collider2D* other) override;
};
