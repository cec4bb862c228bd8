/*
 * Draws captions by rendering each distinct text once, in white at one font size, and then scaling
 * and tinting the kept texture at each draw. The font is opened by the first call that passes the
 * early checks; if that fails, labels stay off for the rest of the run. The kept textures belong
 * to one device generation and are forgotten when it changes.
 */
#include "platform/render/Labels.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>

#include "platform/core/Log.hpp"
#include "platform/render/RenderDevice.hpp"

namespace {
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kPointSize = 28;

struct Cache {
    TTF_Font* font = nullptr;
    bool tried = false;
    uint64_t generation = 0;
    struct Entry {
        SDL_Texture* texture;
        int w, h;
    };
    std::map<std::string, Entry> textures;
};
Cache& C() {
    static Cache c;
    return c;
}
}  // namespace

void Labels::Draw(RenderDevice& device, const std::string& text, Vector2 centre, float pixelHeight, Color color) {
    if (text.empty() || !device.renderer() || pixelHeight < 6) return;
    Cache& c = C();
    if (!c.tried) {
        c.tried = true;
        if (TTF_WasInit() || TTF_Init() == 0) c.font = TTF_OpenFont(kFont, kPointSize);
        if (!c.font) Debug::LogWarning(std::string("placeholder labels are off: cannot open ") + kFont);
    }
    if (!c.font) return;
    if (c.generation != device.generation()) {
        c.textures.clear();  // they went with the old renderer
        c.generation = device.generation();
    }
    auto it = c.textures.find(text);
    if (it == c.textures.end()) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(c.font, text.c_str(), SDL_Color{255, 255, 255, 255});
        // A text that fails to render is stored too, with a null texture, so it is not tried again
        // each frame.
        Cache::Entry e{nullptr, 0, 0};
        if (s) {
            e = {SDL_CreateTextureFromSurface(device.renderer(), s), s->w, s->h};
            SDL_FreeSurface(s);
        }
        it = c.textures.emplace(text, e).first;
    }
    if (!it->second.texture || it->second.h == 0) return;
    // One factor serves both axes: a 140x35 texture at pixelHeight 14 is scaled by 0.4 and drawn
    // 56x14.
    float scale = pixelHeight / static_cast<float>(it->second.h);
    float w = it->second.w * scale;
    device.DrawTexture(it->second.texture, Rect{centre.x - w / 2, centre.y - pixelHeight / 2, w, pixelHeight}, color);
}
