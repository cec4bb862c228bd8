#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

class ScreenFader;
class TextMesh;

// The loading scene into or out of play: uncovers, shows the stage picture and a tip, saves
// under the saving icon, then loads the wanted scene in the background.
class SceneLoading : public Component {
    VOVIV_COMPONENT(SceneLoading, Component)
public:
    Ref<ScreenFader> screenFader;
    Ref<TextMesh> textLoading;  // not written
    Ref<TextMesh> textProTips;
    int textLoadingCounter = 0;  // not used
    std::vector<Ref<GameObject>> imageLoadings;  // one picture per stage, in stage order
    std::vector<std::string> proTips;            // term keys without the "UI/" prefix
    Ref<GameObject> iconLoading;
    Ref<GameObject> iconSaving;

    void Awake() override;
    void Start() override;
    void Fields(Archive& a) override;

    // Picture i shows for stage i; a stage beyond the pictures shows the first; -1 none.
    static void ShowStagePicture(const std::vector<Ref<GameObject>>& pictures, int stageIndex);
    // A tip key drawn from the list; empty for an empty list.
    static std::string DrawTip(const std::vector<std::string>& tips);

private:
    Routine LoadScene();
};
