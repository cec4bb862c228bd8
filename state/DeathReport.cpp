/*
 * Keeps one receiver per owner and calls them in enum order on the same report, so a later owner
 * sees what an earlier one wrote into it.
 */
#include "state/DeathReport.hpp"

#include <array>
#include <utility>

namespace {
std::array<DeathReport::Receiver, size_t(DeathReport::Owner::Count)>& Receivers() {
    // Built on first use, so it exists whichever static initialiser asks first.
    static std::array<DeathReport::Receiver, size_t(DeathReport::Owner::Count)> receivers;
    return receivers;
}
}  // namespace

void DeathReport::Send(Step next) {
    step = next;
    for (auto& receiver : Receivers())
        if (receiver) receiver(*this);
}

DeathReport::Receiver DeathReport::Receive(Owner owner, Receiver receiver) {
    return std::exchange(Receivers()[size_t(owner)], std::move(receiver));
}
