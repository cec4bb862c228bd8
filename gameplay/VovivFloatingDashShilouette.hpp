#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SpriteRenderer.hpp"

// One after-image of a dash, from the pool: fades out and goes back after about half a second.
class VovivFloatingDashShilouette : public Component {
    VOVIV_COMPONENT(VovivFloatingDashShilouette, Component)
public:
    Sprite spriteMid;
    Sprite spriteLeft;
    Sprite spriteRight;
    Ref<SpriteRenderer> renderer;

    void Fields(Archive& a) override {
        a("spriteMid", spriteMid)("spriteLeft", spriteLeft)("spriteRight", spriteRight)("renderer", renderer);
    }
    static void DeclareMessages(MessageBinder<VovivFloatingDashShilouette>& m) {
        m("DoRecycle", &VovivFloatingDashShilouette::DoRecycle);
    }

    // `direction` picks the sprite (0 middle, positive right, negative left).
    void Init(float direction, float alpha);
    void DoRecycle();
};
