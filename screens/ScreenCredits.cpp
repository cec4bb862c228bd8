/*
 * Scrolls the credits by moving an anchor, boxPosition, and placing the block at a fixed offset
 * from it. The offset has to be measured before the block is first moved, so Start and Show both
 * call Measure and the first call that finds both references does the work.
 */
#include "screens/ScreenCredits.hpp"

#include <algorithm>

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "screens/MenuInput.hpp"

REGISTER_COMPONENT(ScreenCredits);

void ScreenCredits::DeclareMessages(MessageBinder<ScreenCredits>& m) { m("OnClickClose", &ScreenCredits::OnClickClose); }

void ScreenCredits::Measure() {
    if (measured_ || !creditsContent || !box) return;
    measured_ = true;
    const Bounds b = box->bounds();
    boxHeight = 2 * b.extents.y;
    boxPosition = creditsContent->transform().position();
    // The anchor's y becomes the box's top edge. With centre 0 and half-height 4, the top is 4 and
    // boxHeight 8; a block at y -6 then gets an offset of -10.
    boxPosition.y = b.center.y + b.extents.y;
    boxContentOffset = creditsContent->transform().position() - boxPosition;
}

void ScreenCredits::Place() {
    if (creditsContent && measured_) creditsContent->transform().SetPosition(boxPosition + boxContentOffset);
}

void ScreenCredits::Show() {
    QAVGUI::Show();
    Measure();
    // Each opening starts the credits over.
    boxPosition.y = kScrollStart;
    Place();
}

void ScreenCredits::Hide() { QAVGUI::Hide(); }

void ScreenCredits::Start() { Measure(); }

void ScreenCredits::Update() {
    if (!isShown()) return;
    if (MenuInput::KeyDown(KeyCode::Escape)) Hide();
    float y = boxPosition.y;
    const float dt = Time::deltaTime();
    if (Input::GetKey(KeyCode::UpArrow))
        y -= controlScrollSpeed * dt;
    else if (Input::GetKey(KeyCode::DownArrow))
        y += controlScrollSpeed * dt;
    else
        y += scrollSpeed * dt;
    y = std::max(y, kScrollStart);
    // The scroll range is as long as the box is high: a height of 8 allows -5.5 to 2.5.
    y = std::min(y, boxHeight + kScrollStart);
    boxPosition.y = y;
    Place();
}

void ScreenCredits::Fields(Archive& a) {
    QAVGUI::Fields(a);
    a("creditsContent", creditsContent)("box", box)("controlScrollSpeed", controlScrollSpeed)("scrollSpeed",
                                                                                              scrollSpeed);
}
