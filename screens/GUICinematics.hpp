#pragma once
#include "platform/core/Math.hpp"
#include "screens/QAVGUI.hpp"

// The letterbox bars and a full-screen cover. The bars wait off screen and the cover is clear
// until a caller asks for them.
class GUICinematics : public QAVGUI {
    VOVIV_COMPONENT(GUICinematics, QAVGUI)
public:
    Ref<GameObject> cinematicBlockTop;
    Ref<GameObject> cinematicBlockBottom;
    Ref<GameObject> fader;
    Ref<SpriteRenderer> faderRenderer;  // taken from `fader` on creation

    static constexpr float kBarRest = 1.75f;

    void StartCinematicMode(bool isForced);
    void StopCinematicMode(bool isForced);
    void Block(float duration);
    void Block(float duration, Color color);
    void Unblock(float duration, Color color);

    void Awake() override;
    void Start() override;
    void Update() override {}
    void Fields(Archive& a) override;
};
