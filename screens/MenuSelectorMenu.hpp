#pragma once
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"

class TextMesh;

// One entry of a menu. It holds the name of the handler it activates, sent up the hierarchy
// to the screen that owns the menu.
class MenuSelectorMenu : public Component {
    VOVIV_COMPONENT(MenuSelectorMenu, Component)
public:
    std::string functionHandlerName;
    Ref<TextMesh> text;  // optional
    Color initialTextColor = Color::white();
    Color selectedTextColor = Color::white();
    Ref<GameObject> selectedVisual;    // optional
    Ref<GameObject> deselectedVisual;  // optional

    bool isSelected() const { return _isSelected; }
    virtual void Select();
    virtual void Deselect();

    // Touch: activates the entry without moving the selection.
    void OnStartGame();
    // Touch: selects the entry in its menu, then activates it.
    void OnSelectMe();
    // A pointer pressed on the entry's collider.
    void OnMouseDown();

    void Awake() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<MenuSelectorMenu>& m);

protected:
    bool _isSelected = false;

private:
    void Activate(const char* how);
};
