#include "screens/MenuInput.hpp"

#include <array>
#include <string>

#include "platform/core/Engine.hpp"

namespace {
constexpr int kKeys = static_cast<int>(KeyCode::Count);
constexpr std::array<std::string_view, 5> kButtons = {"OK", "Run", "Action", "Start", "Cancel"};

struct Taken {
    std::array<bool, kKeys> keys{};
    std::array<bool, kButtons.size()> buttons{};
};

// Cleared at the start of every frame, before anything reads input.
Taken& Presses() {
    static Taken taken;
    static const bool hooked = [] {
        Engine::Get().AddHook(EnginePhase::FrameBegin, [] { taken = Taken{}; });
        return true;
    }();
    (void)hooked;
    return taken;
}
}  // namespace

bool MenuInput::KeyDown(KeyCode key) {
    const int i = static_cast<int>(key);
    if (i <= 0 || i >= kKeys || !Input::GetKeyDown(key)) return false;
    bool& taken = Presses().keys[i];
    if (taken) return false;
    taken = true;
    return true;
}

bool MenuInput::ButtonDown(std::string_view name) {
    for (size_t i = 0; i < kButtons.size(); ++i) {
        if (kButtons[i] != name) continue;
        if (!VirtualInput::GetButtonDown(name)) return false;
        bool& taken = Presses().buttons[i];
        if (taken) return false;
        taken = true;
        return true;
    }
    return false;
}
