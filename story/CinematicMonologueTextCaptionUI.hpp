#pragma once
#include "platform/ui/Text.hpp"
#include "story/CinematicTextCaptionBase.hpp"

// One line of a monologue stack, on a canvas text.
class CinematicMonologueTextCaptionUI : public CinematicTextCaptionBase {
    VOVIV_COMPONENT(CinematicMonologueTextCaptionUI, CinematicTextCaptionBase)
public:
    Ref<Text> text, textDefault;

    void SetText(const std::string& textString, Cinematic::CharType charType) override;
    void SetText(const std::string& textString) override;
    void Fade(float alpha, float duration) override;
    Vector3 GetTextPosition() override;
    void SetTextPosition(Vector3 value) override;

    void Awake() override;
    void Fields(Archive& a) override;
};
