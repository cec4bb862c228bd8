#pragma once
#include <vector>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"

class TextMesh;

// The monologue balloon's body: nine pieces laid out around the wrapped text.
class CharacterDialogueBalloon : public Component {
    VOVIV_COMPONENT(CharacterDialogueBalloon, Component)
public:
    Ref<TextMesh> text;
    float offset = 0.03f;
    std::vector<Ref<GameObject>> balloonParts;  // 10 pieces; index 0 is not moved
    Ref<GameObject> balloonBox;                    // sits above the body
    Bounds bounds;                                 // of the text after the last SetText

    void SetText(const std::string& dialogueText, int lineMaxChars);
    void SetSize(float width, float height);
    void Show();

    void Fields(Archive& a) override;
};
