#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Archive.hpp"
#include "platform/core/Math.hpp"

// Where a text block sits in its box (canvas text) or around its origin (world text).
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct TextSettings {
    float fontSize = 14;  // in the text's own units (canvas units, or world-text pixels)
    FontStyle fontStyle = FontStyle::Normal;
    bool richText = true;
    float lineSpacing = 1;
    Color color;  // the colour of text outside colour tags
};

// A laid-out text block. Positions are in raster pixels, y down from the block's top;
// `pxPerUnit` turns them back into the text's units.
struct TextLayout {
    struct Glyph {
        char32_t c;
        int px;
        bool bold;
        Color color;
        float x, y;  // top left of the glyph's line-height cell
    };
    struct Line {
        float top = 0, height = 0, ascent = 0, width = 0;  // width without trailing spaces
        size_t begin = 0, end = 0;                          // glyph range
    };
    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
    float width = 0, height = 0;  // pixels
    float pxPerUnit = 1;
    float widthUnits() const { return width / pxPerUnit; }
    float heightUnits() const { return height / pxPerUnit; }
};

// Lays out `text` at `pxPerUnit` raster pixels per unit. `wrapWidth` (units, > 0) breaks
// lines at spaces, or anywhere in CJK text, or inside a word too long for a line.
TextLayout LayoutText(std::string_view text, const TextSettings& settings, float pxPerUnit = 1, float wrapWidth = 0);

// Horizontal offset of a line inside a block `blockWidth` wide, by the anchor's column.
float AlignLineX(TextAnchor anchor, float blockWidth, float lineWidth);

// A text drawn into straight-alpha RGBA8 pixels. (x, y) is the image's top-left corner in
// the caller's pixel frame, y down.
struct TextRaster {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
// Lines aligned by `alignment`'s column within `blockWidth`, the block's top-left at (bx, by).
TextRaster RasteriseText(const TextLayout& layout, TextAnchor alignment, float blockWidth, float bx, float by);
