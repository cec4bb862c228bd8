/*
 * Registers the camera type, whose behaviour is all inherited from QAVCameraController.
 */
#include "gameplay/QAVMiniGameCameraController.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(QAVMiniGameCameraController);
