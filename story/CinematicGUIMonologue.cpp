#include "story/CinematicGUIMonologue.hpp"

#include "platform/core/Archive.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Template.hpp"
#include "platform/ui/Canvas.hpp"
#include "story/CinematicTextCaptionBase.hpp"

REGISTER_COMPONENT(CinematicGUIMonologue);

void CinematicGUIMonologue::Fields(Archive& a) {
    CinematicGUI::Fields(a);
    a("textCanvas", textCanvas)("lineHeight", lineHeight);
}

void CinematicGUIMonologue::Awake() {
    if (textCaption) textCaption->gameObject()->SetActive(false);
}

void CinematicGUIMonologue::SetTexts(const std::vector<std::string>& texts) {
    if (!textCaption) return;
    const int n = static_cast<int>(texts.size());
    GameObject* tmpl = textCaption->gameObject();
    for (int i = 0; i < n; ++i) {
        if (i >= static_cast<int>(captions.size()) || !captions[i]) {
            // a copy of the template line, kept for the scene's life
            GameObject* copy = Instantiate(tmpl, tmpl->transform().parent());
            auto* caption = copy ? copy->GetComponent<CinematicTextCaptionBase>() : nullptr;
            if (i >= static_cast<int>(captions.size()))
                captions.emplace_back(caption);
            else
                captions[i] = caption;
        }
        CinematicTextCaptionBase* line = captions[i].get();
        if (!line) continue;
        line->gameObject()->SetActive(true);
        line->SetText(texts[i], Cinematic::CharType::Default);
        line->Fade(0, 0);
        position = textCaption->GetTextPosition();
        position.y = -lineHeight * (static_cast<float>(i) - (n * 0.5f - 0.5f));
        line->SetTextPosition(position);
    }
    for (size_t i = n; i < captions.size(); ++i)
        if (captions[i]) captions[i]->gameObject()->SetActive(false);
}
