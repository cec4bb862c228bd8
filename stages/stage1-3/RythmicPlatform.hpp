#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/Animator.hpp"

// A platform shown and hidden on command: its look follows the animator boolean "isShown",
// its solidity the box collider it carries. It keeps no time of its own; level scripts decide
// when it shows. Created non-solid, whatever its first picture.
class RythmicPlatform : public Component {
    VOVIV_COMPONENT(RythmicPlatform, Component)
public:
    static constexpr const char* kShownParameter = "isShown";

    // Both found at creation, on the object or its children.
    Ref<Animator> animator;
    Ref<BoxCollider2D> collider;  // none: the platform is only a picture

    static void DeclareMessages(MessageBinder<RythmicPlatform>& m) {
        m("Show", &RythmicPlatform::Show)("Hide", &RythmicPlatform::Hide);
    }

    void Awake() override;
    void Start() override {}
    void Update() override {}
    // Solid at once; the picture follows through the animator's transition.
    virtual void Show();
    // Not solid at once; the picture follows through the animator's transition.
    virtual void Hide();

private:
    void SetShown(bool shown);
    bool missingAnimatorLogged_ = false;
};
