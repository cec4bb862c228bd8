#include "screens/MenuInput.hpp"

#include <array>
#include <string>
#include <utility>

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

// Return feeds "OK" and Escape "Cancel": the key and its button are one press, so a screen
// that reads the key and a pop-up that reads the button never both act on it.
constexpr std::pair<KeyCode, std::string_view> kKeyButtons[] = {{KeyCode::Return, "OK"}, {KeyCode::Escape, "Cancel"}};

void TakePartner(KeyCode key) {
    for (auto [k, b] : kKeyButtons)
        if (k == key)
            for (size_t i = 0; i < kButtons.size(); ++i)
                if (kButtons[i] == b) Presses().buttons[i] = true;
}
void TakePartner(std::string_view button) {
    for (auto [k, b] : kKeyButtons)
        if (b == button) Presses().keys[static_cast<int>(k)] = true;
}
}  // namespace

bool MenuInput::KeyDown(KeyCode key) {
    const int i = static_cast<int>(key);
    if (i <= 0 || i >= kKeys || !Input::GetKeyDown(key)) return false;
    bool& taken = Presses().keys[i];
    if (taken) return false;
    taken = true;
    TakePartner(key);
    return true;
}

bool MenuInput::ButtonDown(std::string_view name) {
    for (size_t i = 0; i < kButtons.size(); ++i) {
        if (kButtons[i] != name) continue;
        if (!VirtualInput::GetButtonDown(name)) return false;
        bool& taken = Presses().buttons[i];
        if (taken) return false;
        taken = true;
        TakePartner(name);
        return true;
    }
    return false;
}
