#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.hpp"

class Archive;

// Placeholder art of one sprite, from content/sprites.json:
//   {"sprites": {"boy": {"shape": "rect", "size": [0.8, 1.6], "color": "#F2F2F2",
//                        "outline": "#202020", "label": "boy", "pivot": [0.5, 0.5]}, ...}}
// shape: "rect", "ellipse", "triangle" (point up), "diamond"; outline and label optional.
struct SpriteArt {
    enum class Shape { Rect, Ellipse, Triangle, Diamond };
    std::string name;
    Shape shape = Shape::Rect;
    Vector2 size{1, 1};      // world units at scale 1
    Vector2 pivot{0.5f, 0.5f};
    Color color = Color::white();
    std::optional<Color> outline;
    std::string label;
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
