#pragma once
#include "platform/core/Component.hpp"

// Attaches its object to the level's interface manager at first start.
class QAVGUIScreen : public Component {
    VOVIV_COMPONENT(QAVGUIScreen, Component)
public:
    void Start() override;
};
