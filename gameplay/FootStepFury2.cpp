/*
 * Keeps the print for 1.61 s, then recycles it through the inherited Destroy.
 */
#include "gameplay/FootStepFury2.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(FootStepFury2);

void FootStepFury2::OnEnable() { StartCoroutine("ShowCo", ShowCo()); }

Routine FootStepFury2::ShowCo() {
    co_await WaitForSeconds{1.51f};
    Invoke("Destroy", 0.1f);
}
