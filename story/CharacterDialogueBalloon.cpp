/*
 * Wraps a line, measures the resulting text and lays the balloon's pieces out to fit it. SetText
 * passes the measured bounds on to SetSize; Show then makes the balloon visible and grows it from
 * half to full scale in 0.4 s. The layout's origin is the top left corner, with x running right to
 * width and y down to -height.
 */
#include "story/CharacterDialogueBalloon.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/tween/NamedTween.hpp"
#include "platform/ui/TextMesh.hpp"
#include "state/StringUtil.hpp"

REGISTER_COMPONENT(CharacterDialogueBalloon);

void CharacterDialogueBalloon::SetText(const std::string& dialogueText, int lineMaxChars) {
    int maxChars = 0, lines = 0;
    std::string wrapped = StringUtil::WrapTextMonologue(dialogueText, lineMaxChars, maxChars, lines);
    if (text) {
        text->SetText(wrapped);
        bounds = text->bounds();
    }
    // Extents are half sizes, hence the doubling; the rest is margin. Extents of 2 by 0.5 give a
    // body of 5 by 1.1.
    SetSize(2 * bounds.extents.x + 1, 2 * bounds.extents.y + 0.1f);
}

void CharacterDialogueBalloon::SetSize(float width, float height) {
    float w2 = width * 0.5f, o = offset;
    const Vector3 keep(-1, -1, -1);  // the corners keep their scale
    // Skips absent pieces, so a shorter list is allowed.
    auto place = [&](size_t i, Vector3 scale, Vector2 pos) {
        if (i >= balloonParts.size() || !balloonParts[i]) return;
        Transform& t = balloonParts[i]->transform();
        if (!(scale == keep)) t.localScale = scale;
        t.localPosition = Vector3(pos.x, pos.y, 0);
    };
    // Numbered by rows: 1 to 3 along the top, 4 to 6 in the middle, 7 to 9 along the bottom.
    place(1, keep, {o, -o});
    place(2, {w2, 1, 0}, {0, -o});
    place(3, keep, {width - o, -o});
    place(4, {1, height, 0}, {o, 0});
    place(5, {w2, height, 0}, {0, 0});
    place(6, {1, height, 0}, {width - o, 0});
    place(7, keep, {o, o - height});
    place(8, {w2, 1, 0}, {0, o - height});
    place(9, keep, {width - o, o - height});
    if (balloonBox) balloonBox->transform().localPosition = Vector3(0, height + 0.41f, 0);
    if (text) text->transform().localPosition = Vector3(w2, -0.5f * height + 0.01f, 0);
}

void CharacterDialogueBalloon::Show() {
    gameObject()->SetActive(true);
    transform().localScale = Vector3(0.5f, 0.5f, 1);
    NamedTween::ScaleTo(gameObject(), {{"scale", Vector3(1, 1, 1)}, {"time", 0.4f}});
}

void CharacterDialogueBalloon::Fields(Archive& a) {
    a("text", text)("offset", offset)("balloonParts", balloonParts)("balloonBox", balloonBox);
}
