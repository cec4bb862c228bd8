#pragma once
#include "screens/Growl.hpp"

class TextMesh;

// The notice of a newly found memo.
class GrowlMemo : public Growl {
    VOVIV_COMPONENT(GrowlMemo, Growl)
public:
    Ref<TextMesh> textNew;
    Ref<TextMesh> textPress;
    TransformRef content;
    TransformRef background;

    void Show() override;
    void Fields(Archive& a) override;
};
