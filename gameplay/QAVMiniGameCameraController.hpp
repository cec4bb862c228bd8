#pragma once
#include "gameplay/QAVCameraController.hpp"

// The level camera under its own type, so that mini-game scripts find theirs.
class QAVMiniGameCameraController : public QAVCameraController {
    VOVIV_COMPONENT(QAVMiniGameCameraController, QAVCameraController)
};
