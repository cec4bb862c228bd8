#include "story/CinematicTextCaption.hpp"

#include <algorithm>

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/tween/Tween.hpp"

REGISTER_COMPONENT(CinematicTextCaption);

namespace {
void Show(TextMesh* t, bool on) {
    if (t) t->gameObject()->SetActive(on);
}
}  // namespace

void CinematicTextCaption::Fields(Archive& a) {
    a("textDefault", textDefault)("textVuravi", textVuravi)("textGrim", textGrim)("textBackground", textBackground);
}

void CinematicTextCaption::Awake() {
    if (textDefault) initialPosition = textDefault->transform().localPosition;
    for (TextMesh* t : {textVuravi.get(), textGrim.get()}) {
        if (!t) continue;
        Show(t, false);
        t->transform().localPosition = initialPosition;
    }
    textDefaultRenderer = textDefault.get();
    textVuraviRenderer = textVuravi.get();
    textGrimRenderer = textGrim.get();
    charType = Cinematic::CharType::Default;
    text = textDefault;
    textRenderer = textDefaultRenderer;
}

void CinematicTextCaption::SetText(const std::string& textString, Cinematic::CharType type) {
    Show(textVuravi.get(), false);
    Show(textGrim.get(), false);
    Show(textDefault.get(), false);
    using CT = Cinematic::CharType;
    switch (type) {
        case CT::GrimReaper: text = textGrim, textRenderer = textGrimRenderer; break;
        case CT::Vuravi: text = textVuravi, textRenderer = textVuraviRenderer; break;
        default: text = textDefault, textRenderer = textDefaultRenderer; break;
    }
    if (type == CT::VovivAndGrimReaper) Show(textGrim.get(), true);
    if (!text) return;
    Show(text.get(), true);
    text->transform().localPosition = initialPosition;
    charType = type;
    text->SetText(textString);
    float width = textRenderer ? 2 * textRenderer->bounds().extents.x : 0;
    if (type == CT::VovivAndGrimReaper && textGrim) {
        // the boy's line above, the reaper's below it
        text->SetText(textString + "\n ");
        textGrim->SetText(textString);
        textGrim->transform().localPosition = {initialPosition.x, -0.275f, initialPosition.z};
        width = std::max(width, 2 * textGrim->bounds().extents.x);
    }
    const float height = textRenderer ? 2 * textRenderer->bounds().extents.y : 0;
    if (textBackground) textBackground->transform().localScale = {width + 0.35f, height + 0.1f, 1};
}

void CinematicTextCaption::SetText(const std::string& textString) {
    if (text) text->SetText(textString);
}

void CinematicTextCaption::Fade(float alpha, float duration) {
    if (textRenderer) Tween::Fade(textRenderer.get(), alpha, duration);
    if (charType == Cinematic::CharType::VovivAndGrimReaper && textGrimRenderer)
        Tween::Fade(textGrimRenderer.get(), alpha, duration);
    if (textBackground) Tween::Fade(textBackground.get(), alpha * 0.5f, duration);
}
