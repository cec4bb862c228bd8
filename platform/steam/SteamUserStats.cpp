/*
 * Keeps one shared client in a function-local static; Inject swaps it, so a reference from Get may
 * dangle afterwards.
 */
#include "platform/steam/SteamUserStats.hpp"

namespace {
std::shared_ptr<ISteamUserStats>& Client() {
    static std::shared_ptr<ISteamUserStats> c = std::make_shared<SteamStandIn>();
    return c;
}
}  // namespace

ISteamUserStats& SteamUserStats::Get() { return *Client(); }

void SteamUserStats::Inject(std::shared_ptr<ISteamUserStats> client) {
    Client() = client ? std::move(client) : std::make_shared<SteamStandIn>();
}
