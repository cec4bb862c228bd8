#pragma once
#include "platform/core/Component.hpp"

class Renderer;
class SpriteRenderer;
class Material;

// Sets the stencil reference "_StencilMask" of one sprite's own material, so that blood splats
// with the same reference draw only over that sprite.
class MaskBehaviour : public Component {
    VOVIV_COMPONENT(MaskBehaviour, Component)
public:
    int maskId = 0;                  // the reference last set
    // The renderer whose own material carries the reference (materials belong to their
    // renderer here); the object's sprite renderer when not set.
    Ref<Renderer> material;
    Ref<SpriteRenderer> spriteRenderer;  // its sorting layer and order are read and written
    bool isAutoSet = true;               // apply `maskId` on creation

    void Fields(Archive& a) override;
    void Awake() override;

    void SetMaskId(int maskId);

private:
    void TakeRenderer();
};
