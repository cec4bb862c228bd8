// Sprites fade through their tint's alpha (their material has no colour of its own).
#include "platform/render/SpriteRenderer.hpp"
#include "platform/tween/AlphaTargets.hpp"

namespace {
[[maybe_unused]] const bool kSpriteAlpha = AlphaTargets::Register<SpriteRenderer>(
    [](SpriteRenderer& r) { return r.color.a; }, [](SpriteRenderer& r, float a) { r.color.a = a; });
}  // namespace
