/*
 * Passes keyboard and virtual axes and the dash keys to a Level4 each frame, finding the level at
 * start if none is set.
 */
#include "stages/stage4/Level4Steering.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/input/Input.hpp"
#include "stages/stage4/Level4.hpp"

REGISTER_COMPONENT(Level4Steering);

namespace {
float Axis(const char* name) {
    const float keys = Input::GetAxis(name);
    // The virtual axis counts only while the keyboard axis is zero.
    return keys != 0 ? keys : VirtualInput::GetAxis(name);
}
}  // namespace

void Level4Steering::Start() {
    if (!level) level = Ref<Level4>(FindObjectOfType<Level4>());
}

void Level4Steering::Update() {
    if (!level) return;
    const float x = Axis("Horizontal"), y = Axis("Vertical");
    // A released key sends one zero, then leaves the axes to other sources.
    if (x != 0 || y != 0 || sentX_ != 0 || sentY_ != 0) level->SetAxis(x, y);
    sentX_ = x;
    sentY_ = y;
    const bool dash = Input::GetKeyDown(KeyCode::LeftShift) || Input::GetKeyDown(KeyCode::J);
    // SetDash holds its value, so the frame after a press must send false.
    if (dash || sentDash_) level->SetDash(dash);
    sentDash_ = dash;
}
