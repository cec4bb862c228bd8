#pragma once
#include "platform/ui/RawImage.hpp"
#include "platform/ui/Text.hpp"
#include "story/CinematicTextCaptionBase.hpp"

// The caption view on canvas texts; sizes come from the texts' preferred sizes.
class CinematicTextCaptionUI : public CinematicTextCaptionBase {
    VOVIV_COMPONENT(CinematicTextCaptionUI, CinematicTextCaptionBase)
public:
    Ref<Text> text, textDefault, textVuravi, textGrim;
    Ref<RawImage> textBackground;
    Vector3 initialPosition;
    Cinematic::CharType charType = Cinematic::CharType::Default;

    using CinematicTextCaptionBase::SetText;
    void SetText(const std::string& textString, Cinematic::CharType charType) override;
    void SetText(const std::string& textString) override;
    void Fade(float alpha, float duration) override;

    void Awake() override;
    void Fields(Archive& a) override;
};
