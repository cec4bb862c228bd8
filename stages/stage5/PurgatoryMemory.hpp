#pragma once
#include "platform/core/Component.hpp"

class Animator;

// A memory picture shown after a gate, with the lengths of its flashes.
class PurgatoryMemory : public Component {
    VOVIV_COMPONENT(PurgatoryMemory, Component)
public:
    float durationFlash = 1;
    float durationFlashCorrect = 1;
    float durationFlashIncorrect = 1;
    Ref<Animator> animator;  // bool "isCorrect"

    void Fields(Archive& a) override;
    void ResetAnimation();
};
