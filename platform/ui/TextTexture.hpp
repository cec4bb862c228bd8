#pragma once
// Platform-internal: a text's pixels as a texture of the render device, rebuilt only when
// what it shows changes, so steady texts cost one texture draw per frame.
#include <cstdint>
#include <string>

#include "platform/ui/TextLayout.hpp"

struct SDL_Texture;
class RenderDevice;

class TextTexture {
public:
    TextTexture() = default;
    TextTexture(const TextTexture&) = delete;
    TextTexture& operator=(const TextTexture&) = delete;
    ~TextTexture();

    // Everything that changes the pixels.
    struct Key {
        std::string text;
        TextSettings settings;  // colour alpha is ignored: it is applied as a tint
        TextAnchor alignment = TextAnchor::UpperLeft;  // lines within the block
        TextAnchor anchor = TextAnchor::UpperLeft;     // the block within the box
        // In a box (canvas text), lines align within the box's width and the block sits in
        // the box by `anchor`. Without (world text), lines align within the block's width and
        // the block sits around the origin by `anchor`.
        bool inBox = true;
        float pxPerUnit = 1, wrapWidth = 0, boxWidth = 0, boxHeight = 0;
        bool operator==(const Key& o) const;
    };
    // The texture for `key` (null for an empty text); `raster` tells where it sits.
    SDL_Texture* Get(RenderDevice& device, const Key& key, const TextRaster** raster);
    static int64_t Rebuilds();  // for tests and benchmarks

private:
    void Drop();
    Key key_;
    bool valid_ = false;
    TextRaster raster_;
    SDL_Texture* texture_ = nullptr;
    uint64_t generation_ = 0;
};
