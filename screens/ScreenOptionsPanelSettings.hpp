#pragma once
#include <string>
#include <vector>

#include "screens/QAVGUITabsPanel.hpp"

class SettingField;
class SettingFieldSelector;
class SettingFieldToggle;

// The settings panel: language, resolution, quality, full screen, vertical sync and the two
// volumes, one row each. Changes act at once; the volumes are stored as preferences.
class ScreenOptionsPanelSettings : public QAVGUITabsPanel {
    VOVIV_COMPONENT(ScreenOptionsPanelSettings, QAVGUITabsPanel)
public:
    static constexpr int LANGUAGE = 0, RESOLUTION = 1, QUALITY = 2, FULLSCREEN = 3, VSYNC = 4, BGM = 5, SFX = 6;

    float inputAxisThreshold = 0.35f;
    std::vector<Ref<SettingField>> fields;
    int currentFieldIndex = 0;
    Ref<GameObject> arrowField;
    std::string stateVertical;
    std::string stateHorizontal;
    bool isFullScreen = true;
    bool isVSync = true;
    std::vector<std::string> languageNames;
    int currentLanguageId = 0;
    int currentQualityIndex = 0;
    int numQualityLevels = 0;
    Ref<GameObject> rowFullscreen;
    Ref<GameObject> sectionGeneral, sectionVideos, sectionAudios;
    bool isInited = false;

    void Init();
    void Show() override;
    void ChangeFieldIndex(int index);

    void OnChangeLanguage(int n);
    void OnChangeResolution(int n);
    void OnChangeQuality(int n);
    void OnChangeBGM(float n);
    void OnChangeSFX(float n);
    void OnChangeVsync(bool isOn);
    // A pointer on a row focuses it; on its arrows (or its switch, which counts as the right
    // arrow) it also changes the value, as the keys do.
    void OnClickField(int row);
    void OnClickFieldLeft(int row);
    void OnClickFieldRight(int row);

    void Start() override;
    void Update() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<ScreenOptionsPanelSettings>& m);

private:
    SettingFieldSelector* Selector(int row) const;
    SettingFieldToggle* Toggle(int row) const;
    void FillQuality();
    void FillResolutions();
    void Refresh();
    void Act(int row, int step);
    void SetLanguage(int id);
    void SetResolutionIndex(int index);
    void SetQuality(int index);
    void ChangeBGM(float delta);
    void ChangeSFX(float delta);
    void SetVSync(bool on);
};
