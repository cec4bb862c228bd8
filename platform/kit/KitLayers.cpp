/*
 * One shared layer set, default-built on first use and replaced whole by Set.
 */
#include "platform/kit/KitLayers.hpp"

namespace {
KitLayers& Current() {
    static KitLayers layers;
    return layers;
}
}  // namespace

const KitLayers& KitLayers::Get() { return Current(); }
void KitLayers::Set(KitLayers layers) { Current() = std::move(layers); }
