/*
 * Turns the live scene into a flat list of boxes in screen pixels and reads layout faults from it.
 * Collect walks the engine's objects, keeps what visibly draws, and gives each drawing a box, a
 * sort key and a sequence number. Check then compares those boxes with the screen, their panels
 * and one another, so it needs the list made at the Context's width and height, with the objects
 * still alive. DrawsBefore decides what covers what, and Under decides which screen, button or
 * moving block a drawing belongs to.
 */
#include "tests/screens/ScreenLayoutCheck.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Camera.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextMesh.hpp"
#include "story/CinematicScene.hpp"

namespace layout {

namespace {

// Projects two opposite corners and flips y, so the larger screen y becomes the top edge: at
// height 720, screen y 100 to 300 gives y0 = 420 and y1 = 620. Without a main camera the world
// coordinates are taken as pixels.
Box FromWorld(const Bounds& b, int width, int height) {
    const Camera* cam = Camera::main();
    Vector3 lo = b.min(), hi = b.max();
    if (cam) {
        lo = cam->WorldToScreenPoint(lo);
        hi = cam->WorldToScreenPoint(hi);
    }
    (void)width;
    return {std::min(lo.x, hi.x), height - std::max(lo.y, hi.y), std::max(lo.x, hi.x), height - std::min(lo.y, hi.y)};
}

// Screen pixels (origin bottom left) of a canvas rectangle to our boxes.
Box FromScreen(const Rect& r, int height) { return {r.x, height - r.yMax(), r.xMax(), height - r.y}; }

// A canvas text's lines inside its rectangle, placed as its alignment says.
Box CanvasTextBox(Text* t, const Box& frame) {
    Canvas* c = t->canvas();
    const float s = c ? c->rootCanvas()->ScaleFactor() : 1.f;
    // Preferred sizes are in canvas units, while the frame is already in pixels, hence the scale
    // factor.
    float w = t->preferredWidth() * s, h = t->preferredHeight() * s;
    // Wrapped text is never wider than its frame. The height is left uncapped, so lines that run
    // out below still show up in Check.
    if (t->horizontalOverflow == Text::HorizontalWrapMode::Wrap) w = std::min(w, frame.width());
    const int a = static_cast<int>(t->alignment);
    // The alignment's number is read as a 3 by 3 grid, row by row: 5 gives column 2 and row 1, so
    // right-aligned and halfway down.
    const int col = a % 3, row = a / 3;
    const float x0 = col == 0 ? frame.x0 : col == 1 ? (frame.x0 + frame.x1 - w) / 2 : frame.x1 - w;
    const float y0 = row == 0 ? frame.y0 : row == 1 ? (frame.y0 + frame.y1 - h) / 2 : frame.y1 - h;
    return {x0, y0, x0 + w, y0 + h};
}

bool HasVisibleText(const std::string& s) {
    bool inTag = false;
    // Bytes are read unsigned because UTF-8 bytes above 127 could be negative as plain char and
    // would then compare as blank.
    for (unsigned char ch : s) {
        if (ch == '<') inTag = true;
        else if (ch == '>') inTag = false;
        else if (!inTag && ch > ' ') return true;
    }
    return false;
}

// Collect skips anything whose alpha is below this; exactly 0.05 still counts as drawn.
constexpr float kFaint = 0.05f;

// Spaces that pad the lines of a left-aligned text (a typed line's room) draw nothing.
Bounds VisibleBounds(TextMesh* t) {
    const int a = static_cast<int>(t->anchor);
    if (a % 3 != 0 || t->text.find(' ') == std::string::npos) return t->bounds();
    auto trim = [](std::string line) {
        // Repeats until a whole pass cuts nothing, since pads can be mixed: "Hi", a space, then a
        // no-break space loses the no-break space in the first pass and the space in the second.
        for (bool cut = true; cut;) {
            cut = false;
            // The last two pads are multi-byte UTF-8 characters (no-break and ideographic space),
            // so whole sequences are compared and erased, never single bytes.
            for (const char* pad : {" ", "\t", "\xC2\xA0", "\xE3\x80\x80"}) {
                const size_t n = std::char_traits<char>::length(pad);
                if (line.size() >= n && line.compare(line.size() - n, n, pad) == 0) {
                    line.erase(line.size() - n);
                    cut = true;
                }
            }
        }
        return line;
    };
    std::string full = t->text, trimmed;
    // Each newline is put back after its trimmed line, so the line count stays the same and only
    // the width can shrink.
    for (size_t at = 0; at <= full.size();) {
        size_t nl = full.find('\n', at);
        std::string line = trim(full.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
        trimmed += line;
        if (nl == std::string::npos) break;
        trimmed += '\n';
        at = nl + 1;
    }
    // The component itself is measured with the trimmed text and then restored; leaving between
    // these steps would change the scene under test.
    t->text = trimmed;
    Bounds b = t->bounds();
    t->text = full;
    return b;
}

int LineCount(const std::string& s) { return 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// Drops lines from the end while they hold nothing visible, so "A\n \n" becomes "A". The first
// line always stays, even when blank, which keeps the count at one or more.
std::string TrimBlankTail(std::string s) {
    while (!s.empty()) {
        const size_t nl = s.rfind('\n');
        if (nl == std::string::npos || HasVisibleText(s.substr(nl + 1))) break;
        s.erase(nl);
    }
    return s;
}

}  // namespace

// The engine's own drawing order.
bool DrawsBefore(const Drawn& a, const Drawn& b) {
    // The key is asked both ways, and equal keys fall back to seq. Drawings of one object share a
    // seq, so with equal keys neither draws before the other and neither can be said to cover the
    // other.
    if (a.key.DrawsBefore(b.key)) return true;
    return b.key.DrawsBefore(a.key) ? false : a.seq < b.seq;
}

// The climb starts at the object itself, so root counts as under root; a null object gives false.
bool Under(const GameObject* object, const GameObject* root) {
    for (const Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

std::vector<Drawn> Collect(int width, int height) {
    // Has to come before any projection, because the boxes depend on the pixel size. The setting
    // stays in force after the return.
    Camera::SetPixelSize(width, height);
    std::vector<Drawn> out;
    int seq = 0;
    Engine::Get().ForEachObject([&](GameObject* g) {
        if (g->isDestroyPending() || !g->activeInHierarchy()) return;
        ++seq;
        const bool portrait = g->GetComponent<CinematicScene>() != nullptr;
        for (TextMesh* t : g->GetComponents<TextMesh>()) {
            if (!t->enabled() || t->color.a < kFaint || !HasVisibleText(t->text)) continue;
            Drawn d;
            d.kind = Drawn::Text;
            d.object = g;
            d.path = g->Path();
            d.text = t->text;
            // Trailing spaces come off the width here, trailing blank lines off the height next:
            // one shown line of three turns a 90 pixel block into 30, with the top edge kept.
            d.box = FromWorld(VisibleBounds(t), width, height);
            // Blank lines at the end pad the block; nothing is drawn there.
            if (int lines = LineCount(t->text), shown = LineCount(TrimBlankTail(t->text)); shown < lines)
                d.box.y1 = d.box.y0 + d.box.height() * shown / lines;
            d.key = t->MakeSortKey();
            d.seq = seq;
            d.alpha = t->color.a;
            out.push_back(d);
        }
        for (SpriteRenderer* r : g->GetComponents<SpriteRenderer>()) {
            if (!r->enabled() || r->color.a < kFaint || !r->sprite) continue;
            Drawn d;
            d.kind = portrait ? Drawn::Portrait : Drawn::Sprite;
            d.object = g;
            d.path = g->Path();
            d.box = FromWorld(r->bounds(), width, height);
            d.key = r->MakeSortKey();
            d.seq = seq;
            d.alpha = r->color.a;
            out.push_back(d);
        }
        // Canvas graphics draw after the world, in hierarchy order.
        for (Graphic* gr : g->GetComponents<Graphic>()) {
            if (!gr->enabled() || gr->color.a < kFaint) continue;
            Canvas* c = gr->canvas();
            if (!c) continue;
            // The layout and the parent chain are brought up to date before WorldRect is read, or
            // the box could show an earlier position.
            c->rootCanvas()->UpdateLayout();
            RectTransform* rt = gr->rectTransform();
            if (!rt) continue;
            rt->SyncChain();
            Drawn d;
            d.object = g;
            d.path = g->Path();
            d.frame = FromScreen(rt->WorldRect(), height);
            d.key.pass = SortKey::Screen;
            d.key.order = c->rootCanvas()->sortingOrder;
            d.seq = seq;
            d.alpha = gr->color.a;
            if (auto* t = dynamic_cast<Text*>(gr)) {
                if (!HasVisibleText(t->text)) continue;
                d.kind = Drawn::Text;
                d.text = t->text;
                d.hasFrame = true;
                d.box = CanvasTextBox(t, d.frame);
            } else if (dynamic_cast<Image*>(gr)) {
                // An image keeps the default kind, Sprite, so Check can take it as the panel
                // behind a world text.
                d.box = d.frame;
            } else {
                continue;
            }
            out.push_back(d);
        }
    });
    return out;
}

std::string Context::Where(const std::string& path) const {
    return scene + " / " + screen + " / " + path + " / " + language + " " + std::to_string(width) + "x" +
           std::to_string(height) + ": ";
}

// Drawings of 80% of the screen or more count as backdrops: at 1280x720 the limit is 737280 square
// pixels. The result points into `drawn`, so that vector must outlive it unchanged; it is null
// when nothing qualifies.
const Drawn* PanelOf(const std::vector<Drawn>& drawn, const GameObject* root, int width, int height) {
    const Drawn* best = nullptr;
    const float screen = static_cast<float>(width) * height;
    for (auto& d : drawn) {
        if (d.kind == Drawn::Text || !Under(d.object, root) || d.box.area() >= 0.8f * screen) continue;
        if (!best || d.box.area() > best->box.area()) best = &d;
    }
    return best;
}

std::vector<std::string> Check(const Context& at, const std::vector<Drawn>& drawn, const GameObject* root,
                               const std::vector<GameObject*>& buttons, const std::vector<GameObject*>& moving) {
    std::vector<std::string> faults;
    const Box screen{0, 0, static_cast<float>(at.width), static_cast<float>(at.height)};
    const float screenArea = screen.area();
    // Tolerances grow with the height: at 1080 px is 1.5, so slack is 2.25 pixels.
    const float px = at.height / 720.f;  // one pixel at 1280x720
    const float slack = 1.5f * px;
    char buf[160];
    auto box = [&](const Box& b) {
        std::snprintf(buf, sizeof buf, "[%.0f,%.0f..%.0f,%.0f]", b.x0, b.y0, b.x1, b.y1);
        return std::string(buf);
    };

    // The screen's lowest drawing: what is drawn over it belongs to what the player sees.
    const Drawn* floor = nullptr;
    if (root)
        for (auto& d : drawn)
            if (Under(d.object, root) && (!floor || DrawsBefore(d, *floor))) floor = &d;
    // Without a root everything is seen. With one, a drawing counts if it belongs to the root or
    // lies above the root's lowest drawing.
    auto seen = [&](const Drawn& d) { return !root || Under(d.object, root) || (floor && DrawsBefore(*floor, d)); };

    std::vector<const Drawn*> texts;
    // A text wholly off the screen is not shown (a scrolled block's far lines).
    for (auto& d : drawn)
        if (d.kind == Drawn::Text && seen(d) && d.box.OverlapX(screen) > 0 && d.box.OverlapY(screen) > 0)
            texts.push_back(&d);

    auto scrolls = [&](const Drawn& d) {
        for (GameObject* s : moving)
            if (Under(d.object, s)) return true;
        return false;
    };
    for (const Drawn* t : texts) {
        if (scrolls(*t)) continue;
        if (!t->box.Inside(screen, slack)) {
            faults.push_back(at.Where(t->path) + "text \"" + t->text + "\" " + box(t->box) + " runs off the screen");
            continue;
        }
        // Its box: the canvas rectangle, else the smallest panel under it that holds its middle.
        const Drawn* holder = nullptr;
        Box frame = t->frame;
        if (!t->hasFrame) {
            const float cx = (t->box.x0 + t->box.x1) / 2, cy = (t->box.y0 + t->box.y1) / 2;
            for (auto& d : drawn) {
                // A holder must lie under the text, cover less than 60% of the screen and have at
                // least half the text's area, so a small icon behind a long label is not taken for
                // its panel.
                if (d.kind != Drawn::Sprite || !seen(d) || !DrawsBefore(d, *t) || d.box.area() >= 0.6f * screenArea ||
                    !d.box.Contains(cx, cy) || d.box.area() < t->box.area() * 0.5f)
                    continue;
                if (!holder || d.box.area() < holder->box.area()) holder = &d;
            }
            // World text with no panel behind it has no box to leave.
            if (!holder) continue;
            frame = holder->box;
        }
        if (!t->box.Inside(frame, slack))
            faults.push_back(at.Where(t->path) + "text \"" + t->text + "\" " + box(t->box) + " is not inside its box " +
                             (holder ? holder->path + " " : std::string()) + box(frame));
    }
    auto same = [&](const Box& a, const Box& b) {
        return std::abs(a.x0 - b.x0) < 3 * px && std::abs(a.y0 - b.y0) < 3 * px && std::abs(a.x1 - b.x1) < 3 * px &&
               std::abs(a.y1 - b.y1) < 3 * px;
    };
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const Drawn &a = *texts[i], &b = *texts[j];
            if (a.text == b.text && same(a.box, b.box)) continue;  // a label drawn again over itself (a marker's)
            // Both axes must overlap by more than 2 px, so lines that merely touch pass.
            if (a.box.OverlapX(b.box) > 2 * px && a.box.OverlapY(b.box) > 2 * px)
                faults.push_back(at.Where(a.path) + "text \"" + a.text + "\" " + box(a.box) + " overlaps " + b.path +
                                 " \"" + b.text + "\" " + box(b.box));
        }
    // A drawing over a text hides it, unless it is a backdrop over the whole screen.
    // A marker drawn over a label with the label drawn again on it is fine.
    auto redrawnOver = [&](const Drawn& t, const Drawn& d) {
        // Compares addresses to skip the text itself, which works because `texts` points into
        // `drawn`.
        for (const Drawn* o : texts)
            if (o != &t && o->text == t.text && same(o->box, t.box) && DrawsBefore(d, *o)) return true;
        return false;
    };
    for (const Drawn* t : texts)
        for (auto& d : drawn) {
            if (d.kind == Drawn::Text || !seen(d) || !DrawsBefore(*t, d) || d.box.area() >= 0.6f * screenArea ||
                scrolls(d))
                continue;
            // A band across the whole width over rolling text is the roll's edge: the text passes under it.
            if (scrolls(*t) && d.box.width() >= 0.98f * screen.width()) continue;
            if (d.box.OverlapX(t->box) > 3 * px && d.box.OverlapY(t->box) > 3 * px && !redrawnOver(*t, d)) {
                faults.push_back(at.Where(d.path) + "drawing " + box(d.box) + " covers text " + t->path + " \"" +
                                 t->text + "\" " + box(t->box));
                // One covering drawing is enough; each text is reported at most once here.
                break;
            }
        }
    // Nothing from elsewhere is drawn over an open screen (what it draws short of its backdrop).
    if (root && floor) {
        Box extent;
        // Guards the first union: joining with the default box would stretch the extent to the
        // screen's origin. If it stays false, the check below reports nothing.
        bool any = false;
        for (auto& d : drawn) {
            if (!Under(d.object, root) || d.box.area() >= screenArea) continue;
            extent = any ? Box{std::min(extent.x0, d.box.x0), std::min(extent.y0, d.box.y0), std::max(extent.x1, d.box.x1),
                               std::max(extent.y1, d.box.y1)}
                         : d.box;
            any = true;
        }
        for (auto& d : drawn) {
            if (!any || Under(d.object, root) || !DrawsBefore(*floor, d) || scrolls(d) || d.box.area() >= 0.6f * screenArea)
                continue;
            if (d.box.OverlapX(extent) > 3 * px && d.box.OverlapY(extent) > 3 * px) {
                faults.push_back(at.Where(d.path) + "drawn over the open screen " + root->Path() + " " + box(d.box));
                // Only the first intruder is reported.
                break;
            }
        }
    }
    for (auto& d : drawn) {
        if (d.kind != Drawn::Portrait || !seen(d)) continue;
        if (!d.box.Inside(screen, slack))
            faults.push_back(at.Where(d.path) + "portrait " + box(d.box) + " is cut by the screen's edge");
    }
    for (GameObject* b : buttons) {
        // Hidden buttons, and those of other screens, are not on show and are passed over.
        if (!b->activeInHierarchy() || (root && !Under(b, root))) continue;
        for (auto& d : drawn)
            if (Under(d.object, b) && !d.box.Inside(screen, slack)) {
                faults.push_back(at.Where(d.path) + "button drawing " + box(d.box) + " is off the screen");
                break;
            }
    }
    return faults;
}

}  // namespace layout
