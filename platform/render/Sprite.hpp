#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.hpp"

class Archive;

// One sprite, from content/sprites.json:
//   {"sprites": {"boy": {"art": "boy/idle.svg", "size": [0.8, 1.5], "pivot": [0.5, 0],
//                        "shape": "rect", "color": "#F2F2F2", "outline": "#202020",
//                        "label": "boy"}, ...}}
// The drawing is "art" (a file under content/art/) or "frames" (a list of files, played over
// the animator state's length, or at "fps" without an animator). "tile": true repeats the
// drawing over the renderer's scaled extent instead of stretching it, one tile "tileSize"
// units (`size` when not given); "edge" names a strip repeated along the top, "edgeHeight"
// units tall, its upper quarter above the surface. "detail" (0..1) rasterises soft art such
// as backgrounds at a fraction of its size, stretched after: quicker to load.
// The shape keys draw a stand-in only when the drawing is missing: shape "rect", "ellipse",
// "triangle" (point up), "diamond"; outline and label optional.
struct SpriteArt {
    enum class Shape { Rect, Ellipse, Triangle, Diamond };
    std::string name;
    Shape shape = Shape::Rect;
    Vector2 size{1, 1};      // world units at scale 1
    Vector2 pivot{0.5f, 0.5f};
    Color color = Color::white();
    std::optional<Color> outline;
    std::string label;
    std::vector<std::string> frames;  // files under content/art/; empty: shape only
    float fps = 8;
    bool tile = false;
    Vector2 tileSize{0, 0};  // 0: `size`
    float detail = 1;        // below 1: rasterised at that fraction and stretched (soft art)
    std::string edge;
    float edgeHeight = 0;
    // Frames whose file is missing, found when the table loads.
    std::vector<std::string> missing;
    bool hasArt() const { return !frames.empty() && missing.empty(); }
};

// A sprite handle by name; empty for none. Fields read it from the sprite's name.
class Sprite {
public:
    Sprite() = default;
    // Empty when the table has no such sprite.
    static Sprite Find(std::string_view name);

    const std::string& name() const { return name_; }
    const SpriteArt* art() const;
    explicit operator bool() const { return !name_.empty(); }
    bool operator==(const Sprite& o) const { return name_ == o.name_; }

private:
    std::string name_;
};

void Serialize(Archive& a, Sprite& v);

class SpriteTable {
public:
    static const SpriteArt* Find(std::string_view name);
    static std::vector<std::string> Names();
    // Problems found in the table, one line each ("" when sound); the table skips bad entries.
    static const std::string& errors();
    static void Reload();
};
