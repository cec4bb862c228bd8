#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.hpp"

// Platform-internal: the drawing side of rendering (game code never includes this).
//
// Headless, every frame is drawn by a software renderer into an SDL_Surface of the screen's
// size: a screenshot writes it, tests read its pixels. A window with an accelerated renderer
// has the device draw straight through that renderer instead (OpenOn). Components do not
// draw at once: in the engine's Render phase the device asks its collectors for the frame's
// items, sorts them and draws them in order.
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
class GameObject;
class Camera;
class RenderDevice;
struct ArtImage;

// Where a draw item sorts. World items sort by their sorting group (as a unit), then sorting
// layer, then order in layer, then depth (greater z is farther and draws first), then the order
// they were submitted in. Screen-space items (overlay canvases) draw after the whole world.
struct SortKey {
    enum Pass { World = 0, Screen = 1 };
    int pass = World;
    int groupLayer = 0;  // the enclosing sorting group's layer rank and order; a renderer
    int groupOrder = 0;  // outside any group carries its own layer and order here
    int groupId = 0;     // 0 outside a group; keeps one group's members together
    int layer = 0;       // sorting layer rank: SortingLayer::GetLayerValueFromID
    int order = 0;       // order in layer
    float depth = 0;     // world z

    // Draws before `o` (ties go to the order of submission, which the caller keeps).
    bool DrawsBefore(const SortKey& o) const {
        if (pass != o.pass) return pass < o.pass;
        if (groupLayer != o.groupLayer) return groupLayer < o.groupLayer;
        if (groupOrder != o.groupOrder) return groupOrder < o.groupOrder;
        if (groupId != o.groupId) return groupId < o.groupId;
        if (layer != o.layer) return layer < o.layer;
        if (order != o.order) return order < o.order;
        return depth > o.depth;
    }
};

class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void Draw(RenderDevice& device) = 0;
};

class RenderDevice {
public:
    static RenderDevice& Get();

    // Creates the target surface and its software renderer; false with a reason in `error`.
    // Opening again at another size re-creates both (textures of the old renderer are gone:
    // see generation()).
    bool Open(int width, int height, std::string* error = nullptr);
    // Draws through a window's renderer, which the device does not own: Close before it is
    // destroyed. Pixels are read back from it.
    bool OpenOn(SDL_Renderer* target, int width, int height, std::string* error = nullptr);
    void Close();
    bool isOpen() const { return renderer_ != nullptr; }
    bool accelerated() const { return renderer_ != nullptr && !surface_; }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Bumped each time the renderer is created: a texture cache keyed to an older generation
    // must drop its textures without destroying them (they died with their renderer).
    uint64_t generation() const { return generation_; }

    // Whether frames are drawn. A headless run draws only the frames it looks at.
    void SetDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_ && isOpen(); }
    int64_t framesDrawn() const { return framesDrawn_; }
    // A window's frames: a picture not yet made at the size drawn may be drawn from another
    // size of it for a few frames (ArtCache). Off for headless runs and screenshots, which
    // draw every picture at its size; Close turns it off.
    void SetDeferArt(bool on) { deferArt_ = on; }
    bool deferArt() const { return deferArt_ && isOpen(); }
    // Seconds the last drawn frame spent collecting and sorting its items (the game's side of
    // drawing, before any renderer call).
    double collectSeconds() const { return collectSeconds_; }

    // The camera of the frame being drawn (Camera::main() when the frame began to draw).
    const Camera* camera() const { return camera_; }
    // World point to target pixels (origin top left, y down). Without a camera the world
    // origin sits at the centre and 1 unit is pixelsPerUnit() pixels (half height = 5 units).
    Vector2 WorldToPixel(Vector3 world) const;
    Vector3 PixelToWorld(Vector2 pixel) const;
    float pixelsPerUnit() const { return ppu_; }
    // Screen point (pixels, origin bottom left: Camera, Pointer) to target pixels and back.
    Vector2 ScreenToPixel(Vector2 screen) const { return {screen.x, static_cast<float>(height_) - screen.y}; }

    // Collectors submit the frame's items; they live for the process.
    using Collector = std::function<void(RenderDevice&)>;
    void AddCollector(Collector collector);
    // Art makers for a scene being loaded, given objects built off-stage and the pixels per
    // world unit its camera draws at; they live for the process.
    using ArtPreparer = std::function<void(const std::vector<GameObject*>&, float)>;
    void AddArtPreparer(ArtPreparer preparer);
    void PrepareArt(const std::vector<GameObject*>& roots, float pixelsPerUnit);
    void Submit(const SortKey& key, Drawable* item);  // the item must live until the frame is drawn
    void Submit(const SortKey& key, std::function<void(RenderDevice&)> draw);

    // Collects, sorts, clears to the camera's background colour and draws. The engine's Render
    // phase calls it; it does nothing while not drawing.
    void RenderFrame();

    // Drawing helpers in target pixels, alpha blended. `color` components are 0..1.
    void FillRect(Rect pixels, Color color);
    void FillQuad(const Vector2 corners[4], Color color);
    void FillPolygon(const std::vector<Vector2>& points, Color color);  // convex, in order
    void FillEllipse(Vector2 centre, Vector2 radii, float degrees, Color color);
    void DrawPolyline(const std::vector<Vector2>& points, bool closed, float width, Color color);
    // A texture onto a quad (corners top-left, top-right, bottom-right, bottom-left), tinted.
    void DrawTexture(SDL_Texture* texture, const Vector2 corners[4], Color tint);
    void DrawTexture(SDL_Texture* texture, Rect pixels, Color tint);
    // A drawing from content/art onto a quad (corners as above), tinted. Under a stencil test
    // it shows only on marked pixels; a stencil write marks the pixels it covers where it is
    // not transparent.
    void DrawImage(const ArtImage& image, const Vector2 corners[4], Color tint);
    // Limits the following draws to a rectangle of target pixels; null lifts the limit.
    void SetClip(const Rect* pixels);
    // The same on whole pixels as given, without the cropping SetClip's limit brings to scaled
    // copies: an interface's mask.
    void SetPixelClip(const struct SDL_Rect* pixels);

    // Stencil: a shape drawn with a write reference marks its pixels with it; a shape drawn
    // with a test reference shows only on pixels marked with that reference this frame.
    // 0 means none. Set before a draw helper call; DrawItem-wide, reset after each item.
    void SetStencilWrite(int reference) { stencilWrite_ = reference; }
    void SetStencilTest(int reference) { stencilTest_ = reference; }

    // Finishes pending draws into the target. Before a texture that may be drawn this frame is
    // destroyed, the frame's draws so far must be flushed.
    void Flush() const;
    // The target's pixels (finishes pending draws first).
    Color ReadPixel(int x, int y) const;
    // In a window the frame is drawn again and read back from its renderer.
    bool SavePng(const std::string& path, std::string* error = nullptr);

    ~RenderDevice();

private:
    RenderDevice() = default;
    struct Item {
        SortKey key;
        uint64_t seq;
        Drawable* drawable;
        int fn;  // index into fns_, or -1
    };
    void Shade(const std::vector<Vector2>& poly, Color color);  // stencil-aware CPU fill
    void BlendRect(Rect pixels, struct SDL_Color color);        // translucent, straight onto the surface
    void Mark(const std::vector<Vector2>& poly, int reference);
    // Accelerated target: pixels composited on the CPU (ARGB, straight alpha) blended on at a box.
    void BlendPixels(int x, int y, int w, int h, const std::vector<uint32_t>& argb);
    bool Start(int width, int height);
    void ImageTexels(SDL_Surface* pixels, const Vector2 corners[4], Color tint, bool blend, int mark);
    void ImageBands(const ArtImage& image, const Vector2 corners[4], Color tint);
    bool Visible(struct SDL_FRect& d, struct SDL_Rect& src, bool flipX, bool flipY) const;
    // Accelerated target: a copy at the texture's own size, snapped to whole pixels, samples
    // one texel a pixel, so nearest filtering draws the same picture far cheaper than linear.
    void Filter(SDL_Texture* texture, bool nearest) const;

    // Accelerated target: draws wait in a queue until the frame is flushed. A copy at a
    // texture's own size onto whole pixels is kept as such: before the queue runs, copies
    // hidden under later opaque ones are cropped or dropped (the software GL's cost is its
    // pixels). Everything else waits as a call, drawn in its turn.
    struct Copy {
        SDL_Texture* texture;
        int sx, sy, x, y, w, h;  // source corner, target rectangle (same size)
        int flip;
        uint8_t r, g, b, a;
        int blend;               // SDL_BlendMode
        bool opaque;             // drawn without blending at full alpha: hides what is below
        int cx0, cy0, cx1, cy1;  // the clip it is drawn under (the whole target when none)
        int first, count;        // its pieces left to draw, in pieces_
    };
    // A call is drawn in its turn; a clip only sets the clip. A dark shade over the whole
    // target (a translucent near-black fill) may be folded into the tints of what is drawn
    // before it: the frame is the same but for rounding, one full-screen blend cheaper.
    enum class Kind { Call, Copy, Clip, Clear, Shade };
    struct Command {
        Kind kind;
        Copy c;
        std::function<void()> call;
        uint8_t keep = 255;  // a shade: what it leaves of the pixels below, of 255 (the
                             // clear's colour is in the copy's r, g, b)
    };
    bool queueing() const { return renderer_ && !surface_; }
    template <class F>
    void Do(F&& f, Kind kind = Kind::Call) {
        if (queueing()) queue_.push_back({kind, {}, std::forward<F>(f)});
        else f();
    }
    void FoldShades() const;
    void QueueCopy(SDL_Texture* texture, int sx, int sy, int x, int y, int w, int h, int flip, struct SDL_Color mod,
                   int blend);
    void RunQueue() const;
    mutable std::vector<Command> queue_;
    mutable std::vector<struct SDL_Rect> pieces_;
    mutable std::vector<uint64_t> covered_;  // 4x4-pixel cells hidden by later opaque copies, by rows
    int clipNow_[4] = {0, 0, 0, 0};          // x0, y0, x1, y1 of the clip in force while queueing
    bool clipped_ = false;
    Rect clip_;
    void UpdateCamera();

    SDL_Renderer* renderer_ = nullptr;
    bool owned_ = true;
    SDL_Surface* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    uint64_t generation_ = 0;
    bool drawing_ = true;
    bool deferArt_ = false;
    int64_t framesDrawn_ = 0;
    double collectSeconds_ = 0;
    const Camera* camera_ = nullptr;
    float ppu_ = 72.f;
    Vector2 viewMin_;  // world point at the target's bottom-left corner
    std::vector<Collector> collectors_;
    std::vector<ArtPreparer> preparers_;
    std::vector<Item> items_;
    std::vector<std::function<void(RenderDevice&)>> fns_;
    uint64_t seq_ = 0;
    int stencilWrite_ = 0, stencilTest_ = 0;
    std::vector<uint16_t> stencil_;
    bool stencilUsed_ = false;
};
