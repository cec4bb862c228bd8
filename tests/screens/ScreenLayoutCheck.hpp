#pragma once
// The layout check of a shown screen: what is drawn, where it lands on the screen, and the
// faults a player sees (text off its box or the screen, texts over texts, portraits and
// buttons cut by the screen's edge, a pop-up that lets what is behind it show through).
#include <string>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/render/RenderDevice.hpp"

class GameObject;

namespace layout {

// A rectangle in screen pixels, origin top left, y down.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    float area() const { return width() * height(); }
    bool Inside(const Box& outer, float slack) const {
        return x0 >= outer.x0 - slack && y0 >= outer.y0 - slack && x1 <= outer.x1 + slack && y1 <= outer.y1 + slack;
    }
    bool Contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    // How far two boxes overlap along each axis (negative: apart).
    float OverlapX(const Box& o) const { return std::min(x1, o.x1) - std::max(x0, o.x0); }
    float OverlapY(const Box& o) const { return std::min(y1, o.y1) - std::max(y0, o.y0); }
};

// One drawn thing of the screen.
struct Drawn {
    enum Kind { Text, Sprite, Portrait };
    Kind kind = Sprite;
    GameObject* object = nullptr;
    std::string path;   // object path, for the failure
    std::string text;   // a text's string
    Box box;            // drawn bounds
    Box frame;          // a canvas text's own rectangle (its box); empty for world text
    bool hasFrame = false;
    SortKey key;
    int seq = 0;        // scene order, the last tie-break of drawing order
    float alpha = 1;
};

// Whether `a` draws before (under) `b`.
bool DrawsBefore(const Drawn& a, const Drawn& b);

// Everything visible at the current camera and pixel size: world renderers and canvas
// graphics, in scene order.
std::vector<Drawn> Collect(int width, int height);

// Whether `object` is `root` or below it.
bool Under(const GameObject* object, const GameObject* root);

struct Context {
    std::string scene, screen, language;
    int width = 1280, height = 720;
    std::string Where(const std::string& path) const;
};

// The faults of one screen. `root` is the screen shown (null: the scene as it stands); the
// texts checked are the screen's own and those drawn over it. `buttons` are the objects a
// player presses; their drawings must lie on the screen. What is under `moving` (a block that
// scrolls across the screen, a stamp the player moves, confetti) may cross the edge and texts.
std::vector<std::string> Check(const Context& at, const std::vector<Drawn>& drawn, const GameObject* root,
                               const std::vector<GameObject*>& buttons,
                               const std::vector<GameObject*>& moving = {});

// The pop-up's panel: its largest drawing short of a screen-wide backdrop.
const Drawn* PanelOf(const std::vector<Drawn>& drawn, const GameObject* root, int width, int height);

}  // namespace layout
