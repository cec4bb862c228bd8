#pragma once
#include "platform/ui/TextMesh.hpp"
#include "story/CinematicTextCaptionBase.hpp"

// One line of a monologue stack, on world text; the speaker style is ignored.
class CinematicMonologueTextCaption : public CinematicTextCaptionBase {
    VOVIV_COMPONENT(CinematicMonologueTextCaption, CinematicTextCaptionBase)
public:
    Ref<TextMesh> text, textDefault;
    Ref<Renderer> textRenderer;

    void SetText(const std::string& textString, Cinematic::CharType charType) override;
    void SetText(const std::string& textString) override;
    void Fade(float alpha, float duration) override;
    Vector3 GetTextPosition() override;
    void SetTextPosition(Vector3 value) override;

    void Awake() override;
    void Fields(Archive& a) override;
};
