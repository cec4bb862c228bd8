#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

class SaveSlotGUI;
class ScreenFader;
class ScreenGoldfishMode;
class ScreenLoadGame;
class ScreenNewGame;
class ScreenOptions;
class ScreenSelectStoryMode;

// The save selection: one card per slot; a used slot opens the load-game screen, an empty one
// the new-game screen. Starting or continuing leaves through the plain loading scene.
class SceneSelectSave : public Component {
    VOVIV_COMPONENT(SceneSelectSave, Component)
public:
    AudioClip bgm;
    std::vector<Ref<SaveSlotGUI>> saveSlots;
    Ref<ScreenFader> screenFader;
    Ref<ScreenOptions> screenOptions;
    Ref<ScreenLoadGame> screenLoadGame;
    Ref<ScreenNewGame> screenNewGame;
    Ref<ScreenGoldfishMode> screenGoldfishMode;
    Ref<ScreenSelectStoryMode> screenSelectStoryMode;
    float inputAxisThreshold = 0.1f;
    int currentSlotIndex = 0;
    bool isMenuEnabled = true;
    bool isHalted = false;
    int saveDataIndex = -1;
    std::string state;

    void SelectSlot(int index);
    void SaveSlotSelected();
    void GoPlayNew();
    void GoPlayContinue();
    void DeleteSaveData();
    void OnSelectSlot(int index);
    void OnBackScene();
    void MenuOptionsSelected();

    void Start() override;
    void Update() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<SceneSelectSave>& m);

private:
    Routine GotoSceneCo(std::string sceneName, Color faderColor);
};
