#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Platform-internal: drawings from content/art (SVG and PNG), rasterised at the pixel size
// they are drawn at and kept per render device generation. An SVG is rasterised again only
// when it is drawn more than a little larger or smaller than every size already made; a PNG
// is read once at its own size and scaled when drawn.
struct SDL_Surface;
struct SDL_Texture;

// A large picture is kept as bands: fully transparent rows are dropped, fully opaque rows are
// copied without blending, the rest blend; an upright copy draws only the bands.
// Drawn through a window's renderer, a see-through band is cut further into pieces: its fully
// transparent tiles are left out and its fully opaque ones copied without blending.
struct ArtPiece {
    int x = 0, y = 0, width = 0, height = 0;  // in the band
    bool opaque = false;
};

struct ArtBand {
    SDL_Texture* texture = nullptr;
    int y = 0, height = 0;  // rows of the picture
    bool opaque = false;
    std::vector<ArtPiece> pieces;  // none: the whole band
};

struct ArtImage {
    SDL_Surface* pixels = nullptr;  // the whole picture, ARGB8888: masked drawing reads it
    int width = 0, height = 0;
    std::vector<ArtBand> bands;
    SDL_Texture* whole = nullptr;  // the whole picture, made when first drawn turned or skewed
    bool flat = false;             // one opaque colour all over: drawn as a fill of flatColor
    uint32_t flatColor = 0;        // ARGB
};

class ArtCache {
public:
    // The file (relative to content/art/) at about `width` x `height` pixels; null when it is
    // missing or cannot be read (the reason in `error`). A `detail` below 1 draws a soft
    // picture at that fraction of the size and stretches it, which is much quicker to load.
    // `exact` makes a large SVG at that very size unless it is made already (a scene being
    // loaded makes what its frames will draw); otherwise a size near one made is answered by
    // it, except in a window where a large one has been asked for a few frames running.
    static const ArtImage* Get(const std::string& file, int width, int height, std::string* error = nullptr,
                               float detail = 1, bool exact = false);
    // In a window (RenderDevice::deferArt) an SVG asked for at a size not made, when another
    // size of it is (not far smaller), is answered by that one for now; the size asked for is
    // made a few frames later if it is still drawn at it. The render device calls this at the end of each drawn
    // frame: it makes such sizes within a small budget.
    static void MakeLater();
    // Whether the file exists under content/art/.
    static bool Exists(const std::string& file);
    // Reads the file into a fresh surface at that size (no texture, not cached); null with
    // the reason when it cannot be read. The caller frees the surface.
    static SDL_Surface* Rasterise(const std::string& file, int width, int height, std::string* error = nullptr,
                                  float detail = 1);

    // Seconds spent reading and rasterising since the last ResetStats, and how many pictures.
    static double loadSeconds();
    static int64_t rasterised();
    static void ResetStats();
    // Frees every picture (textures of a closed device are dropped, not destroyed).
    static void Clear();

private:
    static const ArtImage* Make(const std::string& file, int width, int height, std::string* error, float detail);
};
