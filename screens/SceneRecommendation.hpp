#pragma once
#include "platform/core/Component.hpp"

class ScreenFader;

// Fades through white and hands over to the main menu once the edition's consent is given.
class SceneRecommendation : public Component {
    VOVIV_COMPONENT(SceneRecommendation, Component)
public:
    static SceneRecommendation* _instace();
    float waitTime = 3;
    Ref<ScreenFader> screenFader;

    void StartGame();

    void Awake() override;
    void OnDestroy() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<SceneRecommendation>& m);

private:
    Routine PlayCo();
};
