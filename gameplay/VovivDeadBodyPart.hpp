#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/physics/Rigidbody2D.hpp"

// A piece the boy leaves behind at a death: shown with gravity, hidden at rest.
class VovivDeadBodyPart : public Component {
    VOVIV_COMPONENT(VovivDeadBodyPart, Component)
public:
    float gravityScale = 1.f;  // gravity of the body while the piece is shown
    Ref<Rigidbody2D> body;

    void Fields(Archive& a) override { a("gravityScale", gravityScale)("body", body); }

    void Awake() override {}
    // Shows or hides the piece; a hidden piece keeps no gravity and no speed.
    virtual void SetActive(bool isActive);
};
