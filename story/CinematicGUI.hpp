#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

class CinematicTextCaptionBase;

// The storyboard's interface: the caption view and the black blocker.
class CinematicGUI : public Component {
    VOVIV_COMPONENT(CinematicGUI, Component)
public:
    Ref<CinematicTextCaptionBase> textCaption;
    Ref<GameObject> blocker;
    void Fields(Archive& a) override;
};
