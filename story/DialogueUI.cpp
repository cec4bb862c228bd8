/*
 * Lists the conversation view's wrap lengths, boxes and texts by name for an Archive, and passes
 * each new text on to the mesh, or drops it when no mesh is set.
 */
#include "story/DialogueUI.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextMesh.hpp"

REGISTER_COMPONENT(DialogueUI);

void DialogueUI::SetText(const std::string& t) {
    if (text) text->SetText(t);
}

void DialogueUI::Fields(Archive& a) {
    a("wrapTextChineseLength", wrapTextChineseLength)("wrapTextKoreanLength", wrapTextKoreanLength)(
        "wrapTextLength", wrapTextLength)("dialogBoxLeft", dialogBoxLeft)("dialogBoxRight", dialogBoxRight)("textPro", textPro)(
        "text", text);
}
