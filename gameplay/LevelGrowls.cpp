/*
 * Owns the single receiver of growl notices; Get falls back to a do-nothing instance, so callers
 * need no null check.
 */
#include "gameplay/LevelGrowls.hpp"

namespace {
std::unique_ptr<LevelGrowls>& Current() {
    static std::unique_ptr<LevelGrowls> growls;
    return growls;
}
}  // namespace

LevelGrowls& LevelGrowls::Get() {
    static LevelGrowls none;
    return Current() ? *Current() : none;
}

void LevelGrowls::Set(std::unique_ptr<LevelGrowls> growls) { Current() = std::move(growls); }
