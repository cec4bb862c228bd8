/*
 * Switches between two child objects so that one look shows at a time.
 */
#include "stages/stage1-3/DidodezaMinion.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(DidodezaMinion);

void DidodezaMinion::SetKind(int kind) {
    if (idle) idle->SetActive(kind == 0);
    if (cheerleading) cheerleading->SetActive(kind != 0);
}
