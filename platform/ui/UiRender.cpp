// Draws the overlay canvases after the world, and registers the UI colours with the fades.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/GameObject.hpp"
#include "platform/render/RenderDevice.hpp"
#include "platform/tween/AlphaTargets.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/TextMesh.hpp"

namespace {
struct Clip {
    float x0, y0, x1, y1;  // target pixels
};

void Corners(RectTransform* rt, RenderDevice& d, Vector2 out[4]) {
    Rect r = rt->rect();
    Transform::Matrix m = rt->transform().LocalToWorld();
    auto px = [&](float x, float y) {
        Vector3 w = m.Apply({x, y, 0});
        return d.ScreenToPixel({w.x, w.y});
    };
    out[0] = px(r.x, r.y + r.height);            // top left
    out[1] = px(r.x + r.width, r.y + r.height);  // top right
    out[2] = px(r.x + r.width, r.y);             // bottom right
    out[3] = px(r.x, r.y);                       // bottom left
}

void Collect(GameObject* go, RenderDevice& d, const SortKey& key, std::optional<Clip> clip) {
    if (!go->activeInHierarchy() || go->isDestroyPending()) return;
    RectTransform* rt = go->GetComponent<RectTransform>();
    if (rt) rt->Sync();
    Vector2 c[4];
    if (rt) Corners(rt, d, c);
    for (Graphic* g : go->GetComponents<Graphic>()) {
        if (!g->enabled() || !rt) continue;
        Ref<Graphic> ref(g);
        Vector2 q[4] = {c[0], c[1], c[2], c[3]};
        d.Submit(key, [ref, q, clip](RenderDevice& dev) {
            Graphic* gr = ref.get();
            if (!gr) return;
            if (clip) {
                SDL_Rect r{static_cast<int>(std::floor(clip->x0)), static_cast<int>(std::floor(clip->y0)),
                           static_cast<int>(std::ceil(clip->x1 - clip->x0)), static_cast<int>(std::ceil(clip->y1 - clip->y0))};
                if (r.w <= 0 || r.h <= 0) return;
                SDL_RenderSetClipRect(dev.renderer(), &r);
            }
            gr->DrawUI(dev, q);
            if (clip) SDL_RenderSetClipRect(dev.renderer(), nullptr);
        });
    }
    if (rt)
        if (auto* mask = go->GetComponent<RectMask>(); mask && mask->enabled()) {
            Clip m{std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
                   std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
            if (clip) m = {std::max(m.x0, clip->x0), std::max(m.y0, clip->y0), std::min(m.x1, clip->x1),
                           std::min(m.y1, clip->y1)};
            clip = m;
        }
    Transform& t = go->transform();
    for (int i = 0; i < t.childCount(); ++i) Collect(t.GetChild(i)->gameObject(), d, key, clip);
}

const bool installed = [] {
    RenderDevice::Get().AddCollector([](RenderDevice& d) {
        for (Canvas* canvas : Canvas::RootCanvases()) {
            canvas->UpdateLayout();
            SortKey key;
            key.pass = SortKey::Screen;
            key.order = canvas->sortingOrder;
            Collect(canvas->gameObject(), d, key, std::nullopt);
        }
    });
    AlphaTargets::Register<Graphic>([](Graphic& g) { return g.color.a; }, [](Graphic& g, float a) { g.color.a = a; });
    AlphaTargets::Register<TextMesh>([](TextMesh& t) { return t.color.a; }, [](TextMesh& t, float a) { t.color.a = a; });
    return true;
}();
}  // namespace
