/*
 * Declares a panel whose tabs, backgrounds and layouts are parallel lists, with one index choosing
 * from all three.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/render/Sprite.hpp"
#include "screens/QAVGUITabsPanel.hpp"

class LocalizedText;
class SpriteRenderer;
class TextMesh;

// The controls panel: the gamepad layout (tab 0) and the keyboard layout (tab 1).
class ScreenOptionsPanelControls : public QAVGUITabsPanel {
    VOVIV_COMPONENT(ScreenOptionsPanelControls, QAVGUITabsPanel)
public:
    // The size an axis reading must exceed before it counts as a direction.
    float inputAxisThreshold = 0.1f;
    Color colorTabTextNormal{0.953f, 0.933f, 0.875f, 1};
    Color colorTabTextActive{0.949f, 0.761f, 0.188f, 1};
    Sprite spriteTabBackgroundNormal;
    Sprite spriteTabBackgroundActive;
    // Its length sets the number of tabs; entry i goes with entry i of tabTextBackgrounds and of
    // controllers.
    std::vector<Ref<TextMesh>> tabTexts;
    std::vector<Ref<SpriteRenderer>> tabTextBackgrounds;
    int tabId = 0;
    std::vector<Ref<GameObject>> controllers;
    // Switched on by Start, while switchControllers is switched off.
    std::vector<Ref<GameObject>> PCControllers;
    std::vector<Ref<GameObject>> switchControllers;
    // Start gives entry 0 the gamepad term and entry 1 the keyboard term.
    std::vector<Ref<LocalizedText>> captions;
    // "Left", "Right" or empty: the direction already acted on and still held.
    std::string state;

    void SetTab(int tabId);
    // A pointer on a tab.
    void OnClickTab(int tabId);
    void Show() override;
    void Hide() override;

    void Awake() override {}  // the screen's ChangePanel shows and hides it
    void Start() override;
    void Update() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<ScreenOptionsPanelControls>& m);
};
