#include "story/CinematicMonologueTextCaption.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/tween/Tween.hpp"

REGISTER_COMPONENT(CinematicMonologueTextCaption);

void CinematicMonologueTextCaption::Fields(Archive& a) { a("textDefault", textDefault); }

void CinematicMonologueTextCaption::Awake() {
    text = textDefault;
    textRenderer = textDefault.get();
}

void CinematicMonologueTextCaption::SetText(const std::string& textString, Cinematic::CharType) {
    SetText(textString);
}

void CinematicMonologueTextCaption::SetText(const std::string& textString) {
    text = textDefault;
    textRenderer = textDefault.get();
    if (text) text->SetText(textString);
}

void CinematicMonologueTextCaption::Fade(float alpha, float duration) {
    if (textRenderer) Tween::Fade(textRenderer.get(), alpha, duration);
}

Vector3 CinematicMonologueTextCaption::GetTextPosition() {
    return textDefault ? textDefault->transform().position() : Vector3{};
}

void CinematicMonologueTextCaption::SetTextPosition(Vector3 value) {
    if (textDefault) textDefault->transform().SetPosition(value);
}
