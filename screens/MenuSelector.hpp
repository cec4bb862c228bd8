#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.hpp"

class MenuSelectorMenu;
class SoundUI;

// A keyboard and gamepad menu: arrows or a named axis step through the entries once per press
// (a held direction waits for its release), Space activates the current entry by sending its
// handler name up the hierarchy. The selection does not wrap.
class MenuSelector : public Component {
    VOVIV_COMPONENT(MenuSelector, Component)
public:
    enum class Axis { Vertical = 0, Horizontal = 1 };

    Axis axis = Axis::Vertical;
    float inputAxisThreshold = 0.1f;
    std::vector<Ref<MenuSelectorMenu>> menus;
    std::string onChangeHandlerName;  // sent upward after every selection; may be empty
    std::string state;                // navigation edge: "Up", "Down" or empty
    int currentMenuIndex = 0;
    Ref<SoundUI> soundUI;  // optional

    int selectedMenuIndex() const { return currentMenuIndex; }
    bool isEnabled() const { return _isEnabled; }
    void isEnabled(bool value);

    void SelectMenu(int index);
    // Touch: activates entry `index`, enabled or not.
    void OnStartGame(int index);
    void RemoveMenuAt(int index);

    void Start() override;
    void Update() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<MenuSelector>& m);

private:
    // Whether the menu has entries; logs once when it has none.
    bool HasEntries();
    void Step(const char* edge, int delta);
    void Activate(const char* how);

    bool _isEnabled = true;
    bool toldEmpty_ = false;
};

// The `menu` trace event of a handler a menu sends: the screen that owns it, the entry and the
// handler name.
void TraceMenu(const Component& from, int entry, const std::string& handler, const char* how);
