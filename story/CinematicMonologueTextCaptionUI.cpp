#include "story/CinematicMonologueTextCaptionUI.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/tween/Tween.hpp"

REGISTER_COMPONENT(CinematicMonologueTextCaptionUI);

void CinematicMonologueTextCaptionUI::Fields(Archive& a) { a("textDefault", textDefault); }

void CinematicMonologueTextCaptionUI::Awake() { text = textDefault; }

void CinematicMonologueTextCaptionUI::SetText(const std::string& textString, Cinematic::CharType) {
    text = textDefault;
    if (text) text->SetText(textString);
}

void CinematicMonologueTextCaptionUI::SetText(const std::string& textString) {
    if (text) text->SetText(textString);
}

void CinematicMonologueTextCaptionUI::Fade(float alpha, float duration) {
    if (text) Tween::Fade(text.get(), alpha, duration);
}

Vector3 CinematicMonologueTextCaptionUI::GetTextPosition() { return text ? text->transform().position() : Vector3{}; }

void CinematicMonologueTextCaptionUI::SetTextPosition(Vector3 value) {
    if (text) text->transform().SetPosition(value);
}
