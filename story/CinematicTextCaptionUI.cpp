#include "story/CinematicTextCaptionUI.hpp"

#include <algorithm>

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/RectTransform.hpp"

REGISTER_COMPONENT(CinematicTextCaptionUI);

namespace {
void Show(Text* t, bool on) {
    if (t) t->gameObject()->SetActive(on);
}
}  // namespace

void CinematicTextCaptionUI::Fields(Archive& a) {
    a("textDefault", textDefault)("textVuravi", textVuravi)("textGrim", textGrim)("textBackground", textBackground);
}

void CinematicTextCaptionUI::Awake() {
    charType = Cinematic::CharType::Default;
    text = textDefault;
    if (textDefault) initialPosition = textDefault->transform().localPosition;
    for (Text* t : {textVuravi.get(), textGrim.get()}) {
        if (!t) continue;
        Show(t, false);
        t->transform().localPosition = initialPosition;
    }
}

void CinematicTextCaptionUI::SetText(const std::string& textString, Cinematic::CharType type) {
    Show(textVuravi.get(), false);
    Show(textGrim.get(), false);
    Show(textDefault.get(), false);
    using CT = Cinematic::CharType;
    switch (type) {
        case CT::GrimReaper: text = textGrim; break;
        case CT::Vuravi: text = textVuravi; break;
        default: text = textDefault; break;
    }
    if (type == CT::VovivAndGrimReaper) Show(textGrim.get(), true);
    if (!text) return;
    Show(text.get(), true);
    text->transform().localPosition = initialPosition;
    charType = type;
    text->SetText(textString);
    float width = text->preferredWidth();
    if (type == CT::VovivAndGrimReaper && textGrim) {
        text->SetText(textString + "\n ");
        textGrim->SetText(textString);
        textGrim->transform().localPosition = {initialPosition.x, -0.2f, initialPosition.z};
        width = std::max(width, textGrim->preferredWidth());
    }
    if (textBackground)
        if (RectTransform* rt = textBackground->rectTransform()) {
            rt->SetSizeWithCurrentAnchors(0, width + 0.3f);
            rt->SetSizeWithCurrentAnchors(1, text->preferredHeight() + 0.1f);
        }
}

void CinematicTextCaptionUI::SetText(const std::string& textString) {
    if (text) text->SetText(textString);
}

void CinematicTextCaptionUI::Fade(float alpha, float duration) {
    if (text) Tween::Fade(text.get(), alpha, duration);
    if (charType == Cinematic::CharType::VovivAndGrimReaper && textGrim) Tween::Fade(textGrim.get(), alpha, duration);
    if (textBackground) Tween::Fade(textBackground.get(), alpha * 0.4f, duration);
}
