#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

// The reaper who turns up in cut-scenes: shown at a point with his sound, gone in a puff.
class CharacterGrim : public Component {
    VOVIV_COMPONENT(CharacterGrim, Component)
public:
    Ref<GameObject> grim;       // the sprite, a child of the root
    Ref<GameObject> explosion;  // the vanishing puff

    static void DeclareMessages(MessageBinder<CharacterGrim>& m) { m.Routine("HideCo", &CharacterGrim::HideCo); }

    // "sfx_grim" plays on every call, whatever `withSound` says.
    void Show(float x, float y, bool withSound);
    // At once, or after the 0.5 s puff.
    void Hide(bool isInstantly);

    void Fields(Archive& a) override;

private:
    Routine HideCo();
    void Hidden();
};
