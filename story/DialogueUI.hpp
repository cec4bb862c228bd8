#pragma once
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

class Text;
class TextMesh;

// The look of a conversation: two speech boxes and the text.
class DialogueUI : public Component {
    VOVIV_COMPONENT(DialogueUI, Component)
public:
    int wrapTextChineseLength = 0;
    int wrapTextKoreanLength = 0;
    int wrapTextLength = 0;
    Ref<GameObject> dialogBoxLeft;
    Ref<GameObject> dialogBoxRight;
    Ref<Text> textPro;  // not used
    Ref<TextMesh> text;

    void SetText(const std::string& t);
    void Fields(Archive& a) override;
};
