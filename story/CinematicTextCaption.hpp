#pragma once
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/TextMesh.hpp"
#include "story/CinematicTextCaptionBase.hpp"

// The caption view on world text: the narrator's, Vuravi's and the reaper's texts, and a plate
// behind the line sized to it. The joint style shows the boy's and the reaper's line together.
class CinematicTextCaption : public CinematicTextCaptionBase {
    VOVIV_COMPONENT(CinematicTextCaption, CinematicTextCaptionBase)
public:
    Ref<TextMesh> text, textDefault, textVuravi, textGrim;
    Ref<SpriteRenderer> textBackground;
    // A text mesh is its own renderer here.
    Ref<Renderer> textRenderer, textDefaultRenderer, textVuraviRenderer, textGrimRenderer;
    Vector3 initialPosition;
    Cinematic::CharType charType = Cinematic::CharType::Default;

    using CinematicTextCaptionBase::SetText;
    void SetText(const std::string& textString, Cinematic::CharType charType) override;
    void SetText(const std::string& textString) override;
    void Fade(float alpha, float duration) override;
    void OnDrawGizmos() {}

    void Awake() override;
    void Fields(Archive& a) override;
};
