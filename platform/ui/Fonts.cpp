/*
 * Finds, opens and caches fonts, and answers the measuring and glyph queries of text. Advance and
 * Glyph clamp the size, look in their own cache and on a miss ask FaceFor for a font; FaceFor and
 * LineMetrics go through Open, which starts SDL_ttf, locates the file with FindFile and keeps one
 * handle per face and size. The handles, caches and failure flags share one static state without a
 * lock, so calls must not overlap between threads.
 */
#include "platform/ui/Fonts.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/Log.hpp"

namespace {
enum Face { Latin, LatinBold, Cjk, FaceCount };

struct FontState {
    bool ttfReady = false;
    bool tried[FaceCount] = {};
    // Once set, Open returns null for the face at every size, so the failure is logged once and
    // not retried until SetPathsForTests clears it.
    bool missing[FaceCount] = {};
    bool reported = false;
    std::string paths[FaceCount];  // empty: found through fontconfig at the first use
    int indexes[FaceCount] = {};
    std::map<std::pair<int, int>, TTF_Font*> open;  // (face, px)
    std::map<std::tuple<int, int, char32_t>, GlyphBitmap> glyphs;
    std::map<std::tuple<int, int, char32_t>, int> advances;
    ~FontState() { Close(); }
    // Drops the caches together with the fonts they came from. Pointers that Glyph returned
    // earlier dangle after this.
    void Close() {
        for (auto& [k, f] : open) TTF_CloseFont(f);
        open.clear();
        glyphs.clear();
        advances.clear();
    }
};
FontState& S() {
    static FontState s;
    return s;
}

constexpr int kMaxPx = 512;
// Keeps sizes within 1 to 512, which also bounds the cache keys: 0 becomes 1 and 2000 becomes 512.
int ClampPx(int px) { return std::clamp(px, 1, kMaxPx); }

TTF_Font* Open(int face, int px) {
    auto& s = S();
    // A failed start does not mark the face as missing, so later calls try again; `reported` keeps
    // the log to one line.
    if (!s.ttfReady) {
        if (TTF_Init() != 0) {
            if (!s.reported) Debug::LogError(std::string("text: font library failed to start: ") + TTF_GetError());
            s.reported = true;
            return nullptr;
        }
        s.ttfReady = true;
    }
    if (s.missing[face]) return nullptr;
    px = ClampPx(px);
    auto key = std::make_pair(face, px);
    if (auto it = s.open.find(key); it != s.open.end()) return it->second;
    const char* pkg = face == Cjk ? "fonts-wqy-microhei" : "fonts-dejavu-core";
    if (!s.tried[face] && s.paths[face].empty()) {
        const std::string family = face == Cjk ? Fonts::kCjkFamily : Fonts::kLatinFamily;
        std::string found;
        s.paths[face] = Fonts::FindFile(family, face == LatinBold, face == Cjk ? "zh-cn" : nullptr, &found,
                                        &s.indexes[face]);
        if (s.paths[face].empty()) {
            s.tried[face] = s.missing[face] = true;
            Debug::LogError("text: no font for '" + family + "' (install the Debian package " + pkg + ")");
            return nullptr;
        }
        // fontconfig answers with its nearest match rather than failing, so a substitute shows
        // only in the family name it returns.
        if (found != family)
            Debug::LogWarning("text: font '" + family + "' is not installed, using '" + found + "' (install the Debian package " +
                              pkg + ")");
    }
    TTF_Font* f = TTF_OpenFontIndex(s.paths[face].c_str(), px, s.indexes[face]);
    s.tried[face] = true;
    if (!f) {
        s.missing[face] = true;
        Debug::LogError("text: font missing: " + s.paths[face] + " (install the Debian package " + pkg + ")");
        return nullptr;
    }
    // Kerning off and plain hinting: every glyph advances by its own width, so a string's
    // width is the sum of its glyphs' and layout can work glyph by glyph.
    TTF_SetFontKerning(f, 0);
    TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
    s.open[key] = f;
    return f;
}

// The face that draws `c`: the Latin face (bold when asked and present), else the CJK face
// when it has the glyph.
TTF_Font* FaceFor(char32_t c, int px, bool bold, int* faceOut) {
    int want = bold ? LatinBold : Latin;
    TTF_Font* f = Open(want, px);
    if (!f && bold) f = Open(want = Latin, px);
    if (f && TTF_GlyphIsProvided32(f, c)) {
        *faceOut = want;
        return f;
    }
    if (TTF_Font* cjk = Open(Cjk, px); cjk && TTF_GlyphIsProvided32(cjk, c)) {
        *faceOut = Cjk;
        return cjk;
    }
    *faceOut = want;
    // Neither face has the glyph. The Latin font is returned all the same, and it is null if it
    // could not be opened, so callers must check.
    return f;
}
}  // namespace

bool Fonts::Available(std::string* error) {
    // Opens each face at a sample size; one that fails makes the whole answer false, even if the
    // others work.
    for (int face = 0; face < FaceCount; ++face)
        if (!Open(face, 16)) {
            if (error) *error = "font missing: " + (S().paths[face].empty() ? std::string(face == Cjk ? kCjkFamily : kLatinFamily) : S().paths[face]);
            return false;
        }
    return true;
}

std::string Fonts::FindFile(const std::string& family, bool bold, const char* lang, std::string* found, int* index) {
    // A configuration of its own, freed after the look-up: the game keeps no fontconfig state.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    if (lang) {
        FcLangSet* langs = FcLangSetCreate();
        FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(lang));
        FcPatternAddLangSet(pattern, FC_LANG, langs);
        FcLangSetDestroy(langs);
    }
    // fontconfig requires both substitutions before FcFontMatch, to apply the configuration's
    // rules and fill in unset properties.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    std::string file;
    if (match) {
        FcChar8* value = nullptr;
        // The string belongs to `match`, so it is copied into `file` before the pattern is
        // destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch && value)
            file = reinterpret_cast<const char*>(value);
        if (found && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch && value)
            *found = reinterpret_cast<const char*>(value);
        int i = 0;
        // A font collection holds several faces in one file, and the index picks the right one
        // when it is opened; 0 serves a file with a single face.
        if (index) *index = FcPatternGetInteger(match, FC_INDEX, 0, &i) == FcResultMatch ? i : 0;
        FcPatternDestroy(match);
    }
    FcConfigDestroy(config);
    return file;
}

Fonts::Metrics Fonts::LineMetrics(int px, bool bold) {
    px = ClampPx(px);
    TTF_Font* f = Open(bold ? LatinBold : Latin, px);
    if (!f && bold) f = Open(Latin, px);
    if (!f) {
        int asc = static_cast<int>(std::lround(px * 0.9));
        return {asc, static_cast<int>(std::lround(px * 1.2)), static_cast<int>(std::lround(px * 1.2))};
    }
    return {TTF_FontAscent(f), TTF_FontLineSkip(f), TTF_FontHeight(f)};
}

int Fonts::Advance(char32_t c, int px, bool bold) {
    px = ClampPx(px);
    // Size and weight share one number, with bold in the lowest bit: 16 px is 32 regular and 33
    // bold, while 17 px starts at 34.
    auto key = std::make_tuple(px * 2 + (bold ? 1 : 0), 0, c);
    auto& s = S();
    if (auto it = s.advances.find(key); it != s.advances.end()) return it->second;
    int face = 0, adv = 0;
    TTF_Font* f = FaceFor(c, px, bold, &face);
    if (!f || TTF_GlyphMetrics32(f, c, nullptr, nullptr, nullptr, nullptr, &adv) != 0)
        adv = static_cast<int>(std::lround(px * 0.6));
    // The 0.6 em fallback is cached too, so it stays until Close.
    s.advances[key] = adv;
    return adv;
}

const GlyphBitmap* Fonts::Glyph(char32_t c, int px, bool bold) {
    px = ClampPx(px);
    auto& s = S();
    auto key = std::make_tuple(px, bold ? 1 : 0, c);
    if (auto it = s.glyphs.find(key); it != s.glyphs.end()) return it->second.width ? &it->second : nullptr;
    // The entry is created before drawing. If a return below leaves its width at 0, later look-ups
    // read that as an empty glyph and do not draw it again. Map nodes do not move, so returned
    // pointers survive later insertions.
    GlyphBitmap& g = s.glyphs[key];
    int face = 0;
    TTF_Font* f = FaceFor(c, px, bold, &face);
    if (!f || c == U' ' || c == U'\t') return nullptr;
    SDL_Surface* surf = TTF_RenderGlyph32_Blended(f, c, SDL_Color{255, 255, 255, 255});
    if (!surf) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surf);
    if (!argb) return nullptr;
    // Glyphs of the CJK face sit on that face's own baseline; shift them onto the Latin one.
    int shift = 0;
    if (face == Cjk) {
        TTF_Font* latin = Open(Latin, px);
        // With a Latin ascent of 19 and a CJK ascent of 17 the shift is 2, and the bitmap's row 0
        // lands on row 2.
        if (latin) shift = TTF_FontAscent(latin) - TTF_FontAscent(f);
    }
    int lineH = LineMetrics(px, bold).height;
    g.width = argb->w;
    // Grows for a downward shift: 24 rows shifted by 2 need 26 even if the line is 24 high. An
    // upward shift adds nothing, and rows pushed above the top are skipped in the loop.
    g.height = std::max(lineH, argb->h + std::max(shift, 0));
    g.alpha.assign(static_cast<size_t>(g.width) * g.height, 0);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        int ty = y + shift;
        if (ty < 0 || ty >= g.height) continue;
        // The pitch is in bytes and may include padding, so the row is found through a byte
        // pointer.
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        // The glyph was drawn in white, so its shape is in the alpha, the top byte of ARGB8888.
        for (int x = 0; x < argb->w; ++x) g.alpha[static_cast<size_t>(ty) * g.width + x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return &g;
}

size_t Fonts::CachedGlyphs() { return S().glyphs.size(); }

void Fonts::SetPathsForTests(std::string latin, std::string latinBold, std::string cjk) {
    auto& s = S();
    // Closed first, because cached fonts and glyphs are keyed by face and size, not by path, and
    // would otherwise outlive the change.
    s.Close();
    s.paths[Latin] = latin;
    s.paths[LatinBold] = latinBold;
    s.paths[Cjk] = cjk;
    for (int f = 0; f < FaceCount; ++f) {
        s.tried[f] = s.missing[f] = false;
        s.indexes[f] = 0;
    }
    s.reported = false;
}
