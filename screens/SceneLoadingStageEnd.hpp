#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

class TextMesh;

// A loading scene at the end of a stage: the stage picture and a plain tip under a cover that
// fades away, a save, then the wanted scene.
class SceneLoadingStageEnd : public Component {
    VOVIV_COMPONENT(SceneLoadingStageEnd, Component)
public:
    Ref<TextMesh> textLoading;
    Ref<TextMesh> textProTips;
    int textLoadingCounter = 0;  // not used
    Ref<GameObject> blocker;
    std::vector<Ref<GameObject>> imageLoadings;
    std::vector<std::string> proTips;

    void Awake() override;
    void Start() override;
    void Fields(Archive& a) override;

private:
    Routine LoadScene();
};
