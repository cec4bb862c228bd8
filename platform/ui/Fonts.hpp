#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The two font families every text uses: DejaVu Sans (regular and bold) for Latin text and
// WenQuanYi Micro Hei for the CJK glyphs DejaVu lacks. They are found through fontconfig by
// family at the first text; a family that is not installed is one warning line and the
// nearest font fontconfig offers stands in (for the CJK face, one that covers Chinese). With
// no font at all it is one clear error line, and texts then measure with a fixed advance of
// 0.6 em so nothing breaks. Sizes are whole pixels; metrics come from the font files, so
// they are the same headless and in a window.
struct GlyphBitmap {
    int width = 0, height = 0;  // height is the face's line height at that size
    std::vector<uint8_t> alpha;  // coverage, row-major
};

class Fonts {
public:
    struct Metrics {
        int ascent = 0, lineSkip = 0, height = 0;
    };
    // False (with the reason) when a font file cannot be opened.
    static bool Available(std::string* error = nullptr);
    static Metrics LineMetrics(int px, bool bold = false);
    static int Advance(char32_t c, int px, bool bold = false);
    // Rasterised once per glyph, size and weight, then kept. Null for an empty glyph.
    static const GlyphBitmap* Glyph(char32_t c, int px, bool bold = false);
    static size_t CachedGlyphs();
    // Tests: other font files (empty: found by family again).
    static void SetPathsForTests(std::string latin, std::string latinBold, std::string cjk);
    // The file fontconfig gives for a family (bold when asked; `lang` a language the font must
    // cover, or null). Empty when there is none; `family` then holds the family it found.
    static std::string FindFile(const std::string& family, bool bold, const char* lang, std::string* found = nullptr,
                                int* index = nullptr);

    static constexpr const char* kLatinFamily = "DejaVu Sans";
    static constexpr const char* kCjkFamily = "WenQuanYi Micro Hei";
};
