#pragma once
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"

// One stage's title screen: its title, a sub-title shown outside English, its song and the
// colours it fades from and to.
class ScenePrelevelScreen : public Component {
    VOVIV_COMPONENT(ScenePrelevelScreen, Component)
public:
    Ref<GameObject> textTitle, textTitleSub;
    AudioClip song;
    Color screenFaderStartColor = Color::black();
    Color screenFaderEndColor = Color::black();

    void Update() override;
    void Fields(Archive& a) override;
};
