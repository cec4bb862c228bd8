/*
 * Backs the option rows that pick a value from a list of texts, step a percentage, or switch
 * between on and off. Setters end in SetValue, which stores the state and refreshes what is shown
 * in one go. Because SetValue and SetValueTexts are virtual, the slider can fill in its own texts
 * before the selector code reads them.
 */
#include "screens/SettingField.hpp"

#include <algorithm>
#include <cctype>

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/LocalizedText.hpp"
#include "platform/ui/TextMesh.hpp"
#include "state/MathUtil.hpp"

REGISTER_COMPONENT(SettingField);
REGISTER_COMPONENT(SettingFieldSelector);
REGISTER_COMPONENT(SettingFieldSlider);
REGISTER_COMPONENT(SettingFieldToggle);

void SettingFieldSelector::Fields(Archive& a) { a("text", text)("valueTexts", valueTexts)("value", value); }

void SettingFieldSelector::Awake() {
    if (text) localizedText = text->GetComponent<LocalizedText>();
    kind = Kind::Selector;
}

void SettingFieldSelector::SetValueTexts(std::vector<std::string> values) {
    valueTexts = std::move(values);
    SetValue(0);
}

void SettingFieldSelector::SetValue(int v) {
    const int n = int(valueTexts.size());
    if (n == 0) {
        value = 0;
        return;
    }
    // Stepping past either end wraps: with the slider's 11 texts, 11 becomes 0 ("0%") and -1
    // becomes 10 ("100%").
    value = MathUtil::PositiveMod(v, n);
    const std::string& shown = valueTexts[value];
    if (localizedText) {
        std::string key = shown;
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        localizedText->SetTerm("UI/" + key);
    } else if (text) {
        text->SetText(shown);
    }
}

void SettingFieldSlider::Awake() {
    SettingFieldSelector::Awake();
    // Comes after the selector's Awake, which has just set kind to Selector.
    kind = Kind::Slider;
    Init();
    SetValue(10);
}

void SettingFieldSlider::Init() {
    if (isInited) return;
    isInited = true;
    std::vector<std::string> texts;
    for (int i = 0; i <= 10; ++i) texts.push_back(std::to_string(i * 10) + "%");
    valueTexts = std::move(texts);
}

void SettingFieldSlider::SetValueTexts(std::vector<std::string> values) {
    // Init runs first because the selector's SetValueTexts ends in the virtual SetValue, whose own
    // Init would otherwise replace the given texts with the percentages.
    Init();
    SettingFieldSelector::SetValueTexts(std::move(values));
}

void SettingFieldSlider::SetValue(int v) {
    Init();
    SettingFieldSelector::SetValue(v);
}

void SettingFieldToggle::Fields(Archive& a) {
    a("enabledState", enabledState)("disabledState", disabledState)("isChecked", isChecked);
}

void SettingFieldToggle::SetValue(bool v) {
    isChecked = v;
    if (enabledState) enabledState->SetActive(v);
    if (disabledState) disabledState->SetActive(!v);
}

void SettingFieldToggle::Toggle() { SetValue(!isChecked); }
