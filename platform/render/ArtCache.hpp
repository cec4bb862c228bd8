#pragma once
#include <cstdint>
#include <string>

// Platform-internal: drawings from content/art (SVG and PNG), rasterised at the pixel size
// they are drawn at and kept per render device generation. An SVG is rasterised again only
// when it is drawn more than a little larger or smaller than every size already made; a PNG
// is read once at its own size and scaled when drawn.
struct SDL_Surface;
struct SDL_Texture;

struct ArtImage {
    SDL_Texture* texture = nullptr;
    SDL_Surface* pixels = nullptr;  // the same picture, ARGB8888, for masked drawing
    int width = 0, height = 0;
};

class ArtCache {
public:
    // The file (relative to content/art/) at about `width` x `height` pixels; null when it is
    // missing or cannot be read (the reason in `error`).
    static const ArtImage* Get(const std::string& file, int width, int height, std::string* error = nullptr);
    // Whether the file exists under content/art/.
    static bool Exists(const std::string& file);
    // Reads the file into a fresh surface at that size (no texture, not cached); null with
    // the reason when it cannot be read. The caller frees the surface.
    static SDL_Surface* Rasterise(const std::string& file, int width, int height, std::string* error = nullptr);

    // Seconds spent reading and rasterising since the last ResetStats, and how many pictures.
    static double loadSeconds();
    static int64_t rasterised();
    static void ResetStats();
    // Frees every picture (textures of a closed device are dropped, not destroyed).
    static void Clear();
};
