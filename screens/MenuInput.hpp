#pragma once
#include <string_view>

#include "platform/input/Input.hpp"

// Menu presses that act once: the first screen or menu that takes a press this frame has it,
// and every later reader in the same frame sees nothing. So one Space activates one entry and
// one Escape closes one screen, whatever order the screens run in.
namespace MenuInput {
// The key went down this frame and no other menu took it yet.
bool KeyDown(KeyCode key);
// The same for a virtual button ("OK", "Cancel"). Return and "OK", Escape and "Cancel" are
// one press: taking one takes the other.
bool ButtonDown(std::string_view name);
}  // namespace MenuInput
