#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

class SortingGroup;
class SpriteRenderer;

// Base of every screen and pop-up: show (activate, pop the content in, fade the dimming overlay
// in), hide (deactivate at once) and move the whole screen to another drawing layer.
class QAVGUI : public Component {
    VOVIV_COMPONENT(QAVGUI, Component)
public:
    int GUISortingLayer = 0;
    Ref<SortingGroup> sortingGroup;  // taken on creation
    Ref<SpriteRenderer> overlay;     // optional
    Ref<GameObject> content;         // optional

    bool isShown() const { return _isShown; }
    virtual void Show();
    virtual void Hide();
    // Each screen owns a block of ten orders: layer x 10 plus its renderers' inner order.
    virtual void ChangeLayer(int layer);

    // Subclasses that override Awake call this first.
    void Awake() override;
    void Fields(Archive& a) override;

    static constexpr float kOverlayAlpha = 0.65f;
    static constexpr float kOverlayFade = 0.3f;
    static constexpr float kContentPop = 0.4f;

protected:
    bool _isShown = false;
};
