#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"

class AnimationOnce;

// A puddle whose animation events throw a splash to either side.
class SharkPuddle : public Component {
    VOVIV_COMPONENT(SharkPuddle, Component)
public:
    Ref<AnimationOnce> splashLeft, splashRight;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<SharkPuddle>& m) {
        m("ShowSplashLeft", &SharkPuddle::ShowSplashLeft)("ShowSplashRight", &SharkPuddle::ShowSplashRight);
    }
    void ShowSplashLeft();
    void ShowSplashRight();
};
