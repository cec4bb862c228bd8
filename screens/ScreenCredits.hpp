#pragma once
#include "platform/core/Math.hpp"
#include "screens/QAVGUI.hpp"

class BoxCollider2D;

// The main menu's credits pop-up: a block of credit texts scrolls up inside a box at a steady
// speed; Down speeds it up, Up scrolls it back, Escape closes. The block stops at both ends.
class ScreenCredits : public QAVGUI {
    VOVIV_COMPONENT(ScreenCredits, QAVGUI)
public:
    static constexpr float kScrollStart = -5.5f;

    Ref<GameObject> creditsContent;
    Ref<BoxCollider2D> box;
    float controlScrollSpeed = 5;
    float scrollSpeed = 1.5f;
    float boxHeight = 0;
    Vector3 boxPosition;       // its y is the scroll position
    Vector3 boxContentOffset;  // of the block from the anchor

    void Show() override;
    void Hide() override;
    void OnClickClose() { Hide(); }

    void Start() override;
    void Update() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<ScreenCredits>& m);

private:
    // Takes the box's measures once, before the block is first placed.
    void Measure();
    void Place();
    bool measured_ = false;
};
