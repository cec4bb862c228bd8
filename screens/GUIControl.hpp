#pragma once
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

// The in-level control-hint panel that level scripts open before a new kind of move and close
// once the player has used it.
class GUIControl : public Component {
    VOVIV_COMPONENT(GUIControl, Component)
public:
    enum class Kind {
        Move = 0,
        MoveVer = 1,
        MoveHor = 2,
        DoubleJump = 3,
        MoveJump = 4,
        MoveDash = 5,
        ChangeLaneHor = 6,
        ChangeLaneVer = 7,
        MoveHorInvert = 8,
        MoveFlap = 9,
        ChooseLane = 10
    };

    bool isShown = false;
    Ref<GameObject> content;
    std::vector<Ref<GameObject>> controls;

    // Every kind shows the same picture: the panel, with each hint entry off.
    void Show(Kind kind);
    void Hide();

    void Awake() override;
    void Start() override;
    void Fields(Archive& a) override;
};
