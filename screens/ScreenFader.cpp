/*
 * Fades a sprite in or out by tweening its alpha over the given duration. Each fade first sets the
 * colour and its starting alpha, so it begins from fully clear or fully opaque whatever came
 * before.
 */
#include "screens/ScreenFader.hpp"

#include "gameplay/SceneRequest.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/tween/Tween.hpp"

REGISTER_COMPONENT(ScreenFader);

namespace {
void TraceFade(Color c, const char* way) {
    if (!Trace::Enabled()) return;
    Trace::Event("fade").Str("color", ColorHex(c)).Str("way", way);
}
}  // namespace

void ScreenFader::Awake() {
    transform().SetPosition({0, 0, 0});
    // Without a sprite renderer the fades are still traced but draw nothing.
    renderer = GetComponent<SpriteRenderer>();
    if (renderer) renderer->color.a = 0;
}

void ScreenFader::FadeIn(float duration, Color color) {
    TraceFade(color, "in");
    if (!renderer) return;
    renderer->color = {color.r, color.g, color.b, 0};
    Tween::Fade(renderer.get(), 1, duration);
}

void ScreenFader::FadeOut(float duration, Color color) {
    TraceFade(color, "out");
    if (!renderer) return;
    renderer->color = {color.r, color.g, color.b, 1};
    Tween::Fade(renderer.get(), 0, duration);
}
