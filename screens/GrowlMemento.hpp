#pragma once
#include "platform/core/Template.hpp"
#include "screens/Growl.hpp"

class MementoData;
class SpriteRenderer;
class TextMesh;

// The memento countdown: a clock hand running down, then the obtained panel.
class GrowlMemento : public Growl {
    VOVIV_COMPONENT(GrowlMemento, Growl)
public:
    Ref<GameObject> panelTimer;
    Ref<GameObject> panelObtained;
    Ref<SpriteRenderer> icon;
    Ref<TextMesh> text;
    Ref<TextMesh> textTimer;
    Ref<TextMesh> textMemento;
    Ref<TextMesh> textPress;
    Ref<GameObject> clockHand;
    Template Effect;
    TransformRef content;
    TransformRef background;

    using Growl::Show;  // the bare slide-in stays callable beside this one
    void Show(const MementoData& memento);
    // t seconds left of totalT.
    void UpdateTimer(float t, float totalT);
    void ObtainMemento();

    void Fields(Archive& a) override;
};
