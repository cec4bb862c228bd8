#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

class SpriteRenderer;

// Base of every screen and pop-up: show (activate, pop the content in, fade the dimming overlay
// in) and hide (deactivate at once).
class QAVGUI : public Component {
    VOVIV_COMPONENT(QAVGUI, Component)
public:
    int GUISortingLayer = 0;
    Ref<SpriteRenderer> overlay;  // optional
    Ref<GameObject> content;      // optional

    bool isShown() const { return _isShown; }
    virtual void Show();
    virtual void Hide();

    void Fields(Archive& a) override;

protected:
    bool _isShown = false;
};
