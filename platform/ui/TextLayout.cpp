/*
 * Turns a string into positioned glyphs, then glyphs into pixels. LayoutText parses the markup
 * into paragraphs of styled code points, cuts each paragraph into lines that fit, and hands each
 * range to CloseLine, which places the glyphs and moves the running top down. RasteriseText takes
 * the finished layout, sizes an image around its lines and blends the glyph bitmaps into it. Both
 * steps work in raster pixels, so a layout must be made at the scale it will be drawn at.
 */
#include "platform/ui/TextLayout.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/Fonts.hpp"
#include "platform/ui/RichText.hpp"

namespace {
// One coarse range: it also takes in Hangul syllables and fullwidth forms, while ideographs above
// U+FFFF fall outside it and wrap like letters.
bool IsCjk(char32_t c) { return c >= 0x2E80 && c <= 0xFFEF; }
// The no-break space is not listed, so it never offers a line break.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// The advance is looked up once per code point, so wrapping only has to add up stored numbers.
struct Item {
    char32_t c;
    int px;
    bool bold;
    Color color;
    int advance;
};

// Appends items [begin, end) as one line and advances `top`. The tallest ascent must be known
// before any glyph is placed, hence two passes: with ascents 20 and 12 on one line, the smaller
// glyph's cell starts 8 pixels lower and both share a baseline.
void CloseLine(TextLayout& out, const std::vector<Item>& items, size_t begin, size_t end, int basePx, bool baseBold,
               float spacing, float& top) {
    TextLayout::Line line;
    line.begin = out.glyphs.size();
    int asc = 0, skip = 0;
    float x = 0, visible = 0;
    for (size_t i = begin; i < end; ++i) {
        const Item& it = items[i];
        auto m = Fonts::LineMetrics(it.px, it.bold);
        asc = std::max(asc, m.ascent);
        skip = std::max(skip, m.lineSkip);
    }
    // An empty line has no glyph to measure; the base font gives it a height, so blank lines keep
    // their space.
    if (begin == end) {
        auto m = Fonts::LineMetrics(basePx, baseBold);
        asc = m.ascent;
        skip = m.lineSkip;
    }
    for (size_t i = begin; i < end; ++i) {
        const Item& it = items[i];
        auto m = Fonts::LineMetrics(it.px, it.bold);
        out.glyphs.push_back({it.c, it.px, it.bold, it.color, x, top + static_cast<float>(asc - m.ascent)});
        x += static_cast<float>(it.advance);
        // Trailing spaces move x but not the visible width, so they do not shift centred or
        // right-aligned lines.
        if (!IsSpace(it.c)) visible = x;
    }
    line.end = out.glyphs.size();
    line.top = top;
    line.ascent = static_cast<float>(asc);
    line.height = static_cast<float>(skip) * spacing;
    line.width = visible;
    top += line.height;
    out.width = std::max(out.width, visible);
    out.lines.push_back(line);
}
}  // namespace

TextLayout LayoutText(std::string_view text, const TextSettings& s, float pxPerUnit, float wrapWidth) {
    TextLayout out;
    // The negated test also catches NaN, which would otherwise spread into each size below.
    if (!(pxPerUnit > 0) || !std::isfinite(pxPerUnit)) pxPerUnit = 1;
    out.pxPerUnit = pxPerUnit;
    const bool baseBold = s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldAndItalic;
    const float baseSize = s.fontSize > 0 ? s.fontSize : 14.f;
    // At least one pixel, however small the scale. Size 14 at 1.5 pixels per unit gives 21.
    const int basePx = std::max(1, static_cast<int>(std::lround(baseSize * pxPerUnit)));
    const float spacing = s.lineSpacing > 0 ? s.lineSpacing : 1.f;
    const float wrapPx = wrapWidth > 0 ? wrapWidth * pxPerUnit : 0;

    // Paragraphs of styled code points.
    std::vector<std::vector<Item>> paragraphs(1);
    // The list starts with one paragraph, so an empty text still yields one line with a height.
    for (const RichRun& run : RichText::Parse(text, s.richText)) {
        float size = run.size > 0 ? run.size : baseSize;
        int px = std::max(1, static_cast<int>(std::lround(size * pxPerUnit)));
        bool bold = run.bold || baseBold;
        Color color = run.hasColor ? run.color : s.color;
        for (char32_t c : DecodeUtf8(run.text)) {
            if (c == U'\r') continue;
            // Each newline opens a paragraph, even at the end: "a\n" gives two lines.
            if (c == U'\n') {
                paragraphs.emplace_back();
                continue;
            }
            paragraphs.back().push_back({c, px, bold, color, Fonts::Advance(c, px, bold)});
        }
    }

    float top = 0;
    for (auto& items : paragraphs) {
        size_t begin = 0;
        while (true) {
            if (wrapPx <= 0) {
                CloseLine(out, items, begin, items.size(), basePx, baseBold, spacing, top);
                break;
            }
            // Longest run from `begin` that fits; break after the last space or CJK glyph.
            float x = 0;
            size_t i = begin, lastBreak = begin;
            while (i < items.size()) {
                float next = x + static_cast<float>(items[i].advance);
                // Spaces may run past the edge. The `i > begin` test lets a first glyph wider than
                // the line through; without it the line would stay empty and the loop would not
                // advance.
                if (next > wrapPx + 0.01f && !IsSpace(items[i].c) && i > begin) break;
                x = next;
                // A break is allowed after a space and on either side of a CJK glyph.
                if (IsSpace(items[i].c) || IsCjk(items[i].c) || (i + 1 < items.size() && IsCjk(items[i + 1].c)))
                    lastBreak = i + 1;
                ++i;
            }
            // The rest fits. Empty paragraphs also end here, as a line without glyphs.
            if (i >= items.size()) {
                CloseLine(out, items, begin, items.size(), basePx, baseBold, spacing, top);
                break;
            }
            // Without a break point the word is cut at the first glyph that does not fit. With
            // advances of 10 and a wrap of 50, "abc defg" stops at "e" (60), falls back to the
            // break after the space, and gives "abc " (visible width 30) and "defg".
            size_t end = lastBreak > begin ? lastBreak : i;
            CloseLine(out, items, begin, end, basePx, baseBold, spacing, top);
            begin = end;
            while (begin < items.size() && IsSpace(items[begin].c)) ++begin;
            if (begin >= items.size()) break;
        }
    }
    out.height = top;
    return out;
}

// The enum runs row by row, three columns each: MiddleRight is 5, and 5 % 3 = 2 is the right
// column. A line wider than its box gets a negative offset when centred or right-aligned.
float AlignLineX(TextAnchor a, float boxWidth, float lineWidth) {
    int col = static_cast<int>(a) % 3;
    return col == 0 ? 0.f : col == 1 ? (boxWidth - lineWidth) / 2 : boxWidth - lineWidth;
}

TextRaster RasteriseText(const TextLayout& layout, TextAnchor alignment, float blockWidth, float bx, float by) {
    TextRaster out;
    if (layout.lines.empty()) return out;
    // Glyph images overhang their advance a little: pad the image.
    constexpr int pad = 2;
    float minX = 1e30f, maxX = -1e30f;
    for (const auto& line : layout.lines) {
        // The drawing loop rounds the same way; the two must agree or glyphs would shift against
        // the measured image.
        float lx = std::round(bx + AlignLineX(alignment, blockWidth, line.width));
        minX = std::min(minX, lx);
        maxX = std::max(maxX, lx + line.width);
    }
    // For lines from 10 to 50, x is 8 and the width is 50 + 2 - 8 = 44.
    out.x = static_cast<int>(std::floor(minX)) - pad;
    out.y = static_cast<int>(std::floor(by)) - pad;
    // Text past the 4096 cap is cut off by the clipping in the glyph loop.
    out.width = std::min(4096, static_cast<int>(std::ceil(maxX)) + pad - out.x);
    out.height = std::min(4096, static_cast<int>(std::ceil(by + layout.height)) + pad - out.y);
    if (out.width <= 0 || out.height <= 0) return out;
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    // Per coverage byte at the glyph's alpha: its alpha as blended, and the byte it leaves on
    // a clear pixel (-1: none). A glyph onto a clear pixel is then just its colour.
    float alphaOf[256];
    int clearByte[256];
    // No clamped alpha equals -1, so the first glyph fills the tables; later ones refill them only
    // when alpha changes.
    float tableAlpha = -1;
    for (const auto& line : layout.lines) {
        float lx = std::round(bx + AlignLineX(alignment, blockWidth, line.width));
        for (size_t gi = line.begin; gi < line.end; ++gi) {
            const auto& g = layout.glyphs[gi];
            const GlyphBitmap* bm = Fonts::Glyph(g.c, g.px, g.bold);
            if (!bm) continue;
            int gx = static_cast<int>(std::lround(lx + g.x)) - out.x;
            int gy = static_cast<int>(std::lround(by + g.y)) - out.y;
            uint8_t cr = static_cast<uint8_t>(std::lround(Mathf::Clamp01(g.color.r) * 255));
            uint8_t cg = static_cast<uint8_t>(std::lround(Mathf::Clamp01(g.color.g) * 255));
            uint8_t cb = static_cast<uint8_t>(std::lround(Mathf::Clamp01(g.color.b) * 255));
            float ca = Mathf::Clamp01(g.color.a);
            if (ca != tableAlpha) {
                tableAlpha = ca;
                for (int b = 0; b < 256; ++b) {
                    float a = b / 255.f * ca;
                    alphaOf[b] = a;
                    clearByte[b] = a <= 0 ? -1 : static_cast<int>(std::lround(a * 255));
                }
            }
            // Keeps to the part of the bitmap inside the image: with gx = -3 the copy starts at
            // bitmap column 3.
            const int x0 = std::max(0, -gx), x1 = std::min(bm->width, out.width - gx);
            for (int y = std::max(0, -gy), y1 = std::min(bm->height, out.height - gy); y < y1; ++y) {
                const uint8_t* cover = &bm->alpha[static_cast<size_t>(y) * bm->width];
                uint8_t* p = &out.rgba[(static_cast<size_t>(gy + y) * out.width + gx + x0) * 4];
                for (int x = x0; x < x1; ++x, p += 4) {
                    const int c = cover[x];
                    if (clearByte[c] < 0) continue;
                    if (p[3] == 0) {
                        p[0] = cr, p[1] = cg, p[2] = cb, p[3] = static_cast<uint8_t>(clearByte[c]);
                        continue;
                    }
                    float a = alphaOf[c];
                    // Source-over for straight alpha: the mixed colour is divided by the resulting
                    // alpha. With a and da both 0.5, oa is 0.75, and 200 over 100 gives (100 + 25)
                    // / 0.75 = 167. oa cannot be zero, as zero-alpha coverage was skipped above.
                    float da = p[3] / 255.f, oa = a + da * (1 - a);
                    auto mix = [&](uint8_t src, uint8_t dst) {
                        return static_cast<uint8_t>(std::lround((src * a + dst * da * (1 - a)) / oa));
                    };
                    p[0] = mix(cr, p[0]);
                    p[1] = mix(cg, p[1]);
                    p[2] = mix(cb, p[2]);
                    p[3] = static_cast<uint8_t>(std::lround(oa * 255));
                }
            }
        }
    }
    return out;
}
