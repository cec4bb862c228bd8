/*
 * Shows one gate variant by index, skipping empty slots and remembering the value even when no
 * variant matches it.
 */
#include "stages/stage5/SeaGate.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(SeaGate);

void SeaGate::SetType(int value) {
    _type = value;
    for (size_t i = 0; i < gates.size(); ++i)
        if (gates[i]) gates[i]->SetActive(static_cast<int>(i) == value);
}
