#include "platform/render/ArtCache.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <map>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/Content.hpp"
#include "platform/render/RenderDevice.hpp"

namespace {
// A size within this fraction of one already made reuses it (scaled when drawn).
constexpr float kReuse = 0.12f;
// Sizes kept per file; the least recently used goes first.
constexpr size_t kPerFile = 6;
constexpr int kMaxSide = 4096;
constexpr int kMinCheckedSide = 6;

struct Entry {
    ArtImage image;
    int wantW = 0, wantH = 0;  // the size asked for (an SVG keeps its own aspect)
    bool svg = false;
    uint64_t used = 0;
};

// A size asked for again and again that only a near one answers: once it has been asked for
// kSteady frames running, it is made (drawn in a window, a scaled copy costs far more than one
// at its own size).
constexpr int64_t kSteady = 8;
constexpr int kExactArea = 160 * 160;
struct NearAsk {
    std::string file;
    int width = 0, height = 0;
    int64_t since = 0, last = 0;  // drawn frames
};

// A window draws a picture asked for at a size not made yet from another size of it, scaled,
// and makes that size a few frames later if it is still drawn there, within a budget a frame,
// so that a scene's first frames (a pose, a pop at a new scale) make nothing.
constexpr int64_t kLater = 3;        // drawn frames an ask waits
constexpr double kLaterBudget = 1e-3;  // seconds of making a frame
struct LaterAsk {
    std::string file;
    int width = 0, height = 0;  // the latest size asked for
    float detail = 1;
    int64_t since = 0, last = 0;  // drawn frames
};

struct Cache {
    uint64_t generation = 0;
    std::vector<NearAsk> asks;
    std::vector<LaterAsk> later;
    uint64_t clock = 0;
    std::map<std::string, std::vector<std::unique_ptr<Entry>>, std::less<>> files;
    std::map<std::string, std::string, std::less<>> failed;  // file -> reason, per generation
    double seconds = 0;
    int64_t count = 0;
};
Cache& C() {
    static Cache& c = *new Cache;  // textures die with the device at exit
    return c;
}

void Free(Entry& e, bool destroyTexture) {
    if (destroyTexture) {
        RenderDevice::Get().Flush();  // this frame's draws may use them
        for (auto& b : e.image.bands) SDL_DestroyTexture(b.texture);
        if (e.image.whole) SDL_DestroyTexture(e.image.whole);
    }
    if (e.image.pixels) SDL_FreeSurface(e.image.pixels);
    e.image = {};
}

// Pictures smaller than this stay one band.
constexpr int kBandArea = 160 * 160;

// Rows of the picture: 0 fully transparent, 1 mixed, 2 fully opaque.
std::vector<int> RowKinds(const SDL_Surface* s) {
    std::vector<int> kinds(s->h);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
        bool any = false, all = true;
        for (int x = 0; x < s->w; ++x) {
            Uint32 a = row[x] >> 24;
            any |= a != 0;
            all &= a == 255;
        }
        kinds[y] = all ? 2 : any ? 1 : 0;
    }
    return kinds;
}

// Tiles of a see-through band by kind (0 clear, 1 mixed, 2 opaque), runs of one kind along
// each row of tiles becoming a piece; clear ones are left out.
constexpr int kTile = 32;
std::vector<ArtPiece> Pieces(const SDL_Surface* s, int from, int to) {
    std::vector<ArtPiece> pieces;
    const int w = s->w;
    const int cols = (w + kTile - 1) / kTile;
    std::vector<int> kinds(cols);
    for (int ty = from; ty < to; ty += kTile) {
        const int th = std::min(kTile, to - ty);
        std::fill(kinds.begin(), kinds.end(), -1);
        for (int y = ty; y < ty + th; ++y) {
            auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
            for (int c = 0; c < cols; ++c) {
                if (kinds[c] == 1) continue;
                bool any = false, all = true;
                for (int x = c * kTile, e = std::min(w, x + kTile); x < e; ++x) {
                    Uint32 a = row[x] >> 24;
                    any |= a != 0;
                    all &= a == 255;
                }
                const int k = all ? 2 : any ? 1 : 0;
                kinds[c] = kinds[c] < 0 ? k : kinds[c] == k ? k : 1;
            }
        }
        for (int c = 0; c < cols;) {
            int e = c;
            while (e < cols && kinds[e] == kinds[c]) ++e;
            if (kinds[c] != 0)
                pieces.push_back({c * kTile, ty - from, std::min(w, e * kTile) - c * kTile, th, kinds[c] == 2});
            c = e;
        }
    }
    return pieces;
}

bool MakeBands(SDL_Renderer* renderer, SDL_Surface* s, std::vector<ArtBand>& bands) {
    std::vector<std::pair<int, int>> runs;  // [from, to) rows, each of the kind in kindOf
    std::vector<int> kinds = RowKinds(s);
    std::vector<int> kindOf;
    if (s->w * s->h < kBandArea) {
        bool opaque = true;
        for (int k : kinds) opaque &= k == 2;
        runs.push_back({0, s->h});
        kindOf.push_back(opaque ? 2 : 1);
    } else {
        for (int y = 0; y < s->h;) {
            int k = kinds[y], e = y;
            while (e < s->h && kinds[e] == k) ++e;
            // Short opaque runs between mixed rows are not worth a band of their own.
            if (k == 2 && e - y < 8) k = 1;
            if (!runs.empty() && kindOf.back() == k) runs.back().second = e;
            else runs.push_back({y, e}), kindOf.push_back(k);
            y = e;
        }
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        if (kindOf[i] == 0) continue;
        auto [from, to] = runs[i];
        SDL_Surface* part = SDL_CreateRGBSurfaceWithFormatFrom(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(from) * s->pitch,
                                                                s->w, to - from, 32, s->pitch, SDL_PIXELFORMAT_ARGB8888);
        if (!part) return false;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, part);
        SDL_FreeSurface(part);
        if (!t) return false;
        SDL_SetTextureBlendMode(t, kindOf[i] == 2 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        bands.push_back({t, from, to - from, kindOf[i] == 2, {}});
        if (kindOf[i] == 1 && RenderDevice::Get().accelerated() && s->w * (to - from) >= kTile * kTile)
            bands.back().pieces = Pieces(s, from, to);
    }
    return true;
}

// One opaque colour all over (a shade, a plain panel): drawn as a fill.
bool Flat(const SDL_Surface* s, uint32_t& argb) {
    argb = *static_cast<const Uint32*>(s->pixels);
    if ((argb >> 24) != 255) return false;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (row[x] != argb) return false;
    }
    return true;
}

bool IsSvg(const std::string& file) {
    return file.size() > 4 && (file.compare(file.size() - 4, 4, ".svg") == 0 || file.compare(file.size() - 4, 4, ".SVG") == 0);
}

// The picture's own size as the image loader's SVG reader takes it; the reason when it has
// none. That reader loses its parsed image when the picture has no size (the file is not an
// SVG, or lacks width, height and viewBox): such a file is refused here instead. A size is a
// positive width and height on the root <svg>, or a viewBox that gives the missing ones; the
// root must be the only <svg>, since a later one overrides its size.
std::string SvgSize(std::string_view text, double& width, double& height) {
    width = height = 0;
    size_t at = 0, root = std::string_view::npos;
    for (;;) {
        at = text.find('<', at);
        if (at == std::string_view::npos) break;
        if (text.substr(at, 4) == "<!--") {
            at = text.find("-->", at + 4);
            if (at == std::string_view::npos) break;
            continue;
        }
        if (text.substr(at, 4) == "<svg" && at + 4 < text.size() &&
            (std::isspace(static_cast<unsigned char>(text[at + 4])) || text[at + 4] == '>' || text[at + 4] == '/')) {
            if (root != std::string_view::npos) return "holds more than one <svg>";
            root = at;
        }
        ++at;
    }
    if (root == std::string_view::npos) return "not an SVG picture (no <svg>)";
    const std::string_view tag = text.substr(root, text.find('>', root) - root);
    auto attribute = [&](std::string_view name) -> std::optional<std::string> {
        for (size_t i = tag.find(name); i != std::string_view::npos; i = tag.find(name, i + 1)) {
            if (!std::isspace(static_cast<unsigned char>(tag[i - 1]))) continue;
            size_t j = i + name.size();
            while (j < tag.size() && std::isspace(static_cast<unsigned char>(tag[j]))) ++j;
            if (j >= tag.size() || tag[j] != '=') continue;
            ++j;
            while (j < tag.size() && std::isspace(static_cast<unsigned char>(tag[j]))) ++j;
            if (j >= tag.size() || (tag[j] != '"' && tag[j] != '\'')) continue;
            size_t end = tag.find(tag[j], j + 1);
            if (end == std::string_view::npos) return std::nullopt;
            return std::string(tag.substr(j + 1, end - j - 1));
        }
        return std::nullopt;
    };
    // A length as the reader takes it: a leading number; a percentage has no length here.
    auto length = [](const std::optional<std::string>& v) -> double {
        if (!v) return 0;
        char* end = nullptr;
        double d = std::strtod(v->c_str(), &end);
        if (end == v->c_str() || !std::isfinite(d)) return 0;
        while (*end == ' ') ++end;
        return *end == '%' ? 0 : d;
    };
    double w = length(attribute("width")), h = length(attribute("height"));
    double vw = 0, vh = 0;
    if (auto box = attribute("viewBox")) {
        std::string b = *box;
        for (char& c : b)
            if (c == ',') c = ' ';
        double x = 0, y = 0;
        if (std::sscanf(b.c_str(), "%lf %lf %lf %lf", &x, &y, &vw, &vh) != 4) vw = vh = 0;
    }
    auto side = [](double given, double box) { return given != 0 ? given : box; };
    if (!(side(w, vw) > 0) || !(side(h, vh) > 0)) return "has no size (a positive width and height, or a viewBox)";
    width = side(w, vw);
    height = side(h, vh);
    return {};
}

// Drops everything made for an older renderer: its textures died with it.
void Sync() {
    Cache& c = C();
    uint64_t g = RenderDevice::Get().isOpen() ? RenderDevice::Get().generation() : 0;
    if (g == c.generation) return;
    for (auto& [f, list] : c.files)
        for (auto& e : list) Free(*e, false);
    c.files.clear();
    c.failed.clear();
    c.asks.clear();
    c.later.clear();
    c.generation = g;
}
}  // namespace

bool ArtCache::Exists(const std::string& file) { return !file.empty() && Content::Exists("art/" + file); }

SDL_Surface* ArtCache::Rasterise(const std::string& file, int width, int height, std::string* error, float detail) {
    auto fail = [&](const std::string& why) -> SDL_Surface* {
        if (error) *error = "art/" + file + ": " + why;
        return nullptr;
    };
    if (!Exists(file)) return fail("no such file");
    std::string why;
    auto bytes = Content::ReadText("art/" + file, &why);
    if (!bytes) return fail("cannot be read (" + why + ")");
    double svgW = 0, svgH = 0;
    if (IsSvg(file))
        if (std::string problem = SvgSize(*bytes, svgW, svgH); !problem.empty()) return fail(problem);
    if (bytes->empty()) return fail("empty");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!rw) return fail("cannot be read");
    auto start = std::chrono::steady_clock::now();
    SDL_Surface* raw = nullptr;
    const bool coarse = IsSvg(file) && detail > 0 && detail < 1;
    int askW = width, askH = height;  // the size the SVG is read at
    if (IsSvg(file)) {
        width = std::clamp(width, 1, kMaxSide);
        height = std::clamp(height, 1, kMaxSide);
        askW = coarse ? std::max(1, static_cast<int>(width * detail)) : width;
        askH = coarse ? std::max(1, static_cast<int>(height * detail)) : height;
        raw = IMG_LoadSizedSVG_RW(rw, askW, askH);
        SDL_RWclose(rw);
    } else {
        raw = IMG_Load_RW(rw, 1);
    }
    if (!raw) return fail(std::string("cannot be drawn (") + IMG_GetError() + ")");
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!argb) return fail(std::string("cannot be converted (") + SDL_GetError() + ")");
    // An SVG keeps its proportions when drawn; drawn at less detail, or into a box of other
    // proportions, it is stretched once to the size asked for, so that every frame copies it
    // unscaled. The reader rounds its picture up to whole pixels, so a rounding error can add
    // a column or row the drawing does not reach: it is left out. A box of nearly the
    // drawing's proportions is filled to its edge: a last column or row the drawing only
    // partly reaches repeats the one before it, or a picture that fills its box (a tile)
    // would show a see-through seam there.
    SDL_Rect drawn{0, 0, argb->w, argb->h};
    if (IsSvg(file)) {
        const double reachW = std::min<double>(askW, askH * svgW / svgH), reachH = std::min<double>(askH, askW * svgH / svgW);
        const int fullW = std::max(1, static_cast<int>(std::floor(reachW + 0.01)));
        const int fullH = std::max(1, static_cast<int>(std::floor(reachH + 0.01)));
        drawn.w = std::min(argb->w, reachW - fullW < 0.01 ? fullW : askW);
        drawn.h = std::min(argb->h, reachH - fullH < 0.01 ? fullH : askH);
        auto* px = static_cast<Uint8*>(argb->pixels);
        auto row = [&](int y) { return reinterpret_cast<Uint32*>(px + static_cast<size_t>(y) * argb->pitch); };
        if (reachW > askW - 1 && fullW < askW && fullW < argb->w) {
            for (int y = 0; y < argb->h; ++y) row(y)[fullW] = row(y)[fullW - 1];
            drawn.w = fullW + 1;
        }
        if (reachH > askH - 1 && fullH < askH && fullH < argb->h) {
            std::memcpy(row(fullH), row(fullH - 1), static_cast<size_t>(argb->w) * 4);
            drawn.h = fullH + 1;
        }
    }
    if (IsSvg(file) && (argb->w != width || argb->h != height || drawn.w != width || drawn.h != height)) {
        int w = width, h = height;
        SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        const bool same = drawn.w == w && drawn.h == h;
        if (same) SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
        if (!big || (same ? SDL_BlitSurface(argb, &drawn, big, nullptr) : SDL_SoftStretchLinear(argb, &drawn, big, nullptr)) != 0) {
            if (big) SDL_FreeSurface(big);
            SDL_FreeSurface(argb);
            return fail(std::string("cannot be stretched (") + SDL_GetError() + ")");
        }
        SDL_FreeSurface(argb);
        argb = big;
    }
    // An SVG whose drawing is empty reads as a fault in the file, unless it was asked for so
    // small (a bar run down to a sliver) that nothing of it can show.
    if (IsSvg(file) && argb->w >= kMinCheckedSide && argb->h >= kMinCheckedSide) {
        bool any = false;
        for (int y = 0; y < argb->h && !any; ++y) {
            auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch);
            for (int x = 0; x < argb->w && !any; ++x) any = (row[x] >> 24) != 0;
        }
        if (!any) {
            SDL_FreeSurface(argb);
            return fail("draws nothing");
        }
    }
    Cache& c = C();
    c.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++c.count;
    return argb;
}

const ArtImage* ArtCache::Get(const std::string& file, int width, int height, std::string* error, float detail,
                              bool exact) {
    RenderDevice& device = RenderDevice::Get();
    if (!device.isOpen()) return nullptr;
    Sync();
    Cache& c = C();
    if (auto f = c.failed.find(file); f != c.failed.end()) {
        if (error) *error = f->second;
        return nullptr;
    }
    const bool svg = IsSvg(file);
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    auto& list = c.files[file];
    ++c.clock;
    Entry* best = nullptr;
    float bestMiss = 1e9f;
    for (auto& e : list) {
        float miss = svg ? std::max(std::fabs(e->wantW - width) / static_cast<float>(width),
                                    std::fabs(e->wantH - height) / static_cast<float>(height))
                         : 0.f;
        if (miss < bestMiss) bestMiss = miss, best = e.get();
    }
    // Only a large picture is worth a size of its own: a small one scaled costs little.
    const bool large = svg && width * height >= kExactArea;
    // Asked for steadily at a size only a near one answers (a window's frame): made at it.
    auto steady = [&] {
        if (exact || !large || bestMiss == 0 || !device.accelerated()) return false;
        const int64_t frame = device.framesDrawn();
        auto a = std::find_if(c.asks.begin(), c.asks.end(),
                              [&](const NearAsk& n) { return n.width == width && n.height == height && n.file == file; });
        if (a == c.asks.end()) {
            std::erase_if(c.asks, [&](const NearAsk& n) { return n.last + 1 < frame; });
            c.asks.push_back({file, width, height, frame, frame});
            return false;
        }
        if (a->last + 1 < frame) a->since = frame;
        a->last = frame;
        if (frame - a->since < kSteady) return false;
        c.asks.erase(a);
        return true;
    };
    const float margin = exact && large ? 0.f : kReuse;
    if (best && bestMiss <= margin && !steady()) {
        best->used = c.clock;
        return &best->image;
    }
    // In a window, another size of it stands in for now, unless it is far too small to.
    if (best && svg && !exact && device.deferArt() && best->wantW * 4 >= width && best->wantH * 4 >= height) {
        const int64_t frame = device.framesDrawn();
        auto a = std::find_if(c.later.begin(), c.later.end(), [&](const LaterAsk& l) { return l.file == file; });
        if (a == c.later.end()) c.later.push_back({file, width, height, detail, frame, frame});
        else a->width = width, a->height = height, a->detail = detail, a->last = frame;
        best->used = c.clock;
        return &best->image;
    }
    return Make(file, width, height, error, detail);
}

const ArtImage* ArtCache::Make(const std::string& file, int width, int height, std::string* error, float detail) {
    RenderDevice& device = RenderDevice::Get();
    Cache& c = C();
    auto& list = c.files[file];
    std::string why;
    SDL_Surface* s = Rasterise(file, width, height, &why, detail);
    if (!s) {
        c.failed[file] = why;
        if (error) *error = why;
        return nullptr;
    }
    std::vector<ArtBand> bands;
    if (!MakeBands(device.renderer(), s, bands)) {
        for (auto& b : bands) SDL_DestroyTexture(b.texture);
        SDL_FreeSurface(s);
        c.failed[file] = "art/" + file + ": no texture (" + SDL_GetError() + ")";
        if (error) *error = c.failed[file];
        return nullptr;
    }
    if (list.size() >= kPerFile) {
        auto old = std::min_element(list.begin(), list.end(), [](auto& a, auto& b) { return a->used < b->used; });
        Free(**old, true);
        list.erase(old);
    }
    auto e = std::make_unique<Entry>();
    e->image.pixels = s;
    e->image.width = s->w;
    e->image.height = s->h;
    e->image.flat = Flat(s, e->image.flatColor);
    e->image.bands = std::move(bands);
    e->wantW = width;
    e->wantH = height;
    e->svg = IsSvg(file);
    e->used = c.clock;
    list.push_back(std::move(e));
    return &list.back()->image;
}

void ArtCache::MakeLater() {
    RenderDevice& device = RenderDevice::Get();
    if (!device.isOpen()) return;
    Sync();
    Cache& c = C();
    const int64_t frame = device.framesDrawn();
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < c.later.size();) {
        LaterAsk& a = c.later[i];
        if (a.last + 1 < frame) {  // no longer drawn at a size not made
            c.later.erase(c.later.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (a.last != frame || frame - a.since < kLater ||
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= kLaterBudget) {
            ++i;
            continue;
        }
        const LaterAsk made = a;
        c.later.erase(c.later.begin() + static_cast<std::ptrdiff_t>(i));
        auto& list = c.files[made.file];
        const bool near = std::any_of(list.begin(), list.end(), [&](const auto& e) {
            return std::fabs(e->wantW - made.width) <= kReuse * made.width && std::fabs(e->wantH - made.height) <= kReuse * made.height;
        });
        if (!near) Make(made.file, made.width, made.height, nullptr, made.detail);
    }
}

double ArtCache::loadSeconds() { return C().seconds; }
int64_t ArtCache::rasterised() { return C().count; }
void ArtCache::ResetStats() {
    C().seconds = 0;
    C().count = 0;
}

void ArtCache::Clear() {
    Cache& c = C();
    bool live = RenderDevice::Get().isOpen() && RenderDevice::Get().generation() == c.generation;
    for (auto& [f, list] : c.files)
        for (auto& e : list) Free(*e, live);
    c.files.clear();
    c.failed.clear();
    c.asks.clear();
    c.later.clear();
}
