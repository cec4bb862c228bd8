/*
 * Lists a memory picture's flash lengths and animator for the archive, and puts the animator's
 * isCorrect flag back to false when there is an animator.
 */
#include "stages/stage5/PurgatoryMemory.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/Animator.hpp"

REGISTER_COMPONENT(PurgatoryMemory);

void PurgatoryMemory::Fields(Archive& a) {
    a("durationFlash", durationFlash)("durationFlashCorrect", durationFlashCorrect)(
        "durationFlashIncorrect", durationFlashIncorrect)("animator", animator);
}

void PurgatoryMemory::ResetAnimation() {
    if (animator) animator->SetBool("isCorrect", false);
}
