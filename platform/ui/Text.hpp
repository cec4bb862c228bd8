#pragma once
#include <memory>
#include <string>

#include "platform/ui/Graphic.hpp"
#include "platform/ui/TextLayout.hpp"

class TextTexture;

// Canvas text inside its rectangle. `fontSize` is in canvas units; rich text (see
// RichText.hpp) can be switched off for strings that are data, not markup. With
// `horizontalOverflow` Wrap, lines break at the rectangle's width; text that does not fit
// vertically is still drawn (it overflows).
class Text : public Graphic {
    VOVIV_COMPONENT(Text, Graphic)
public:
    enum class HorizontalWrapMode { Wrap, Overflow };

    std::string text;
    float fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;

    void SetText(std::string t) { text = std::move(t); }
    // Size the text needs: width on one line per paragraph, height at the current width
    // (when wrapping). Canvas units; the same headless and in a window.
    float preferredWidth() const;
    float preferredHeight() const;

    Text();
    ~Text() override;
    void DrawUI(RenderDevice& device, const Vector2 corners[4]) override;
    void Fields(Archive& a) override {
        Graphic::Fields(a);
        a("text", text)("fontSize", fontSize)("fontStyle", fontStyle)("alignment", alignment)(
            "supportRichText", supportRichText)("lineSpacing", lineSpacing)("horizontalOverflow", horizontalOverflow);
    }

    TextSettings settings() const;

private:
    std::unique_ptr<TextTexture> texture_;
};
