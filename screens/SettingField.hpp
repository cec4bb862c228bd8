#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

class LocalizedText;
class TextMesh;

// A row of the options screen.
class SettingField : public Component {
    VOVIV_COMPONENT(SettingField, Component)
public:
    enum class Kind { Selector = 0, Toggle = 1, Slider = 2 };
    Kind kind = Kind::Selector;
};

// A value chosen from a list of texts; with a localised text the value shows as the term
// "UI/" + the lower-cased text.
class SettingFieldSelector : public SettingField {
    VOVIV_COMPONENT(SettingFieldSelector, SettingField)
public:
    Ref<TextMesh> text;
    Ref<LocalizedText> localizedText;  // taken on creation; may be absent
    std::vector<std::string> valueTexts;
    int value = 0;

    virtual void SetValueTexts(std::vector<std::string> values);
    // Wraps: -1 is the last text. Nothing to show with no texts.
    virtual void SetValue(int value);

    void Awake() override;
    void Fields(Archive& a) override;
};

// The eleven steps "0%" to "100%" of a volume.
class SettingFieldSlider : public SettingFieldSelector {
    VOVIV_COMPONENT(SettingFieldSlider, SettingFieldSelector)
public:
    bool isInited = false;

    void SetValueTexts(std::vector<std::string> values) override;
    void SetValue(int value) override;
    void Init();

    void Awake() override;
};

// On or off, shown by one of two objects.
class SettingFieldToggle : public SettingField {
    VOVIV_COMPONENT(SettingFieldToggle, SettingField)
public:
    Ref<GameObject> enabledState;
    Ref<GameObject> disabledState;
    bool isChecked = false;

    void SetValue(bool value);
    void Toggle();

    void Awake() override { kind = Kind::Toggle; }
    void Fields(Archive& a) override;
};
