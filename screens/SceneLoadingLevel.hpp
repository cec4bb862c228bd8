#pragma once
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

class MapLevels;
class ScreenFader;

// The loading scene between two levels of a stage: walks the icon along the level path,
// saves, then loads the next level in the background. It leaves the time scale as it is.
class SceneLoadingLevel : public Component {
    VOVIV_COMPONENT(SceneLoadingLevel, Component)
public:
    Ref<ScreenFader> screenFader;
    std::vector<Ref<GameObject>> imageLoadings;  // not used
    Ref<MapLevels> map;
    Ref<GameObject> iconLoading;
    Ref<GameObject> iconSaving;

    void Awake() override;
    void Start() override;
    void Fields(Archive& a) override;

private:
    Routine LoadScene();
};
