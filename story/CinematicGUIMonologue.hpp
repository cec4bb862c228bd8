#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.hpp"
#include "story/CinematicGUI.hpp"

class Canvas;

// The monologue's interface: a stack of lines spawned from the template caption, centred on
// y 0 and `lineHeight` apart, the first on top.
class CinematicGUIMonologue : public CinematicGUI {
    VOVIV_COMPONENT(CinematicGUIMonologue, CinematicGUI)
public:
    Ref<Canvas> textCanvas;
    float lineHeight = 0.65f;
    std::vector<Ref<CinematicTextCaptionBase>> captions;
    Vector3 position;

    void SetTexts(const std::vector<std::string>& texts);

    void Awake() override;
    void Fields(Archive& a) override;
};
