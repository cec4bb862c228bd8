#pragma once
#include "platform/core/Component.hpp"

class ScreenFader;

// The loading scene into or out of play: uncovers, saves, then loads the wanted scene in
// the background.
class SceneLoading : public Component {
    VOVIV_COMPONENT(SceneLoading, Component)
public:
    Ref<ScreenFader> screenFader;

    void Awake() override;
    void Start() override;
    void Fields(Archive& a) override;

private:
    Routine LoadScene();
};
