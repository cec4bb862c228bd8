#pragma once
#include <memory>
#include <string>

#include "platform/render/Renderer.hpp"
#include "platform/ui/TextLayout.hpp"

class TextTexture;

// Text in the world, drawn like a sprite (sorting layer and order) through the object's
// transform. One font pixel is `characterSize` / 10 world units, so a 10 px text at
// character size 1 is one unit high per em. `anchor` places the text block around the
// object's position; `alignment` lines up the lines inside the block. bounds() measures
// what is shown (rich-text tags excluded), the same headless and in a window.
class TextMesh : public Renderer {
    VOVIV_COMPONENT(TextMesh, Renderer)
public:
    enum class Alignment { Left, Center, Right };

    std::string text;
    float fontSize = 13;
    float characterSize = 1;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor anchor = TextAnchor::UpperLeft;
    Alignment alignment = Alignment::Left;
    bool richText = true;
    float lineSpacing = 1;
    Color color = Color::white();

    void SetText(std::string t) { text = std::move(t); }
    Bounds bounds() const override;
    // The block's size in font pixels (before characterSize and the transform).
    Vector2 MeasuredSize() const;

    TextMesh();
    ~TextMesh() override;
    void Fields(Archive& a) override {
        Super::Fields(a);
        a("text", text)("fontSize", fontSize)("characterSize", characterSize)("fontStyle", fontStyle)("anchor", anchor)(
            "alignment", alignment)("richText", richText)("lineSpacing", lineSpacing)("color", color);
    }

protected:
    void Draw(RenderDevice& device) override;

private:
    TextSettings settings() const { return {fontSize, fontStyle, richText, lineSpacing, color}; }
    std::unique_ptr<TextTexture> texture_;
    mutable std::string measuredText_;
    mutable TextSettings measuredSettings_;
    mutable Vector2 measured_;
    mutable bool measuredValid_ = false;
};
