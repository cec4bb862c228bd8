/*
 * Keeps the enabled renderers in one shared list and hands each live one to the render device when
 * it collects a frame. OnEnable and OnDisable add and remove the renderer, and the first use of
 * the list hooks its collector into the device. By default Collect submits the renderer's own item
 * under a key from MakeSortKey, which takes an enclosing sorting group into account. The bounds
 * helpers turn local shapes into world boxes, which isVisible compares with the main camera's
 * view.
 */
#include "platform/render/Renderer.hpp"

#include <algorithm>
#include <vector>

#include "platform/core/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/SortingLayer.hpp"

REGISTER_COMPONENT(SortingGroup);

// Enabled renderers in the order they were enabled; the device's collector walks it. A
// removed one leaves a hole until the next collect, so that dropping many is not quadratic.
struct RendererList {
    std::vector<Renderer*> list;
    size_t holes = 0;
    static RendererList& Get() {
        static RendererList& l = *new RendererList;  // outlives renderers freed at exit
        static bool hooked = false;
        if (!hooked) {
            hooked = true;
            RenderDevice::Get().AddCollector([](RenderDevice& d) {
                l.Compact();
                // Collect may not change the list; copy guards against a renderer that does.
                for (Renderer* r : std::vector<Renderer*>(l.list))
                    if (r && r->isActiveAndEnabled() && !r->isDestroyPending()) r->Collect(d);
            });
        }
        return l;
    }
    void Add(Renderer* r) {
        if (r->listed_) return;
        r->listed_ = true;
        r->listIndex_ = list.size();
        list.push_back(r);
    }
    void Remove(Renderer* r) {
        if (!r->listed_) return;
        r->listed_ = false;
        list[r->listIndex_] = nullptr;
        // With 100 entries the 65th hole compacts the list (65 > 64 and 130 > 100); with 200
        // entries it takes 101 holes.
        if (++holes > 64 && holes * 2 > list.size()) Compact();
    }
    void Compact() {
        if (!holes) return;
        // Erasing keeps the order of enabling but moves entries down, so each listIndex_ is
        // written anew; Remove would otherwise clear another renderer's slot.
        std::erase(list, nullptr);
        for (size_t i = 0; i < list.size(); ++i) list[i]->listIndex_ = i;
        holes = 0;
    }
};

void Renderer::OnEnable() { RendererList::Get().Add(this); }
void Renderer::OnDisable() { RendererList::Get().Remove(this); }
void Renderer::CheckSortingLayer(Archive& a, const std::string& name) {
    if (!SortingLayer::Exists(name)) a.Fail("unknown sorting layer '" + name + "'");
}

// Covers a renderer destroyed while still listed; after OnDisable, listed_ is false and this does
// nothing.
Renderer::~Renderer() { RendererList::Get().Remove(this); }

SortKey Renderer::MakeSortKey() const {
    SortKey k;
    k.layer = SortingLayer::GetLayerValueFromName(sortingLayerName);
    k.order = sortingOrder;
    k.depth = transform().position().z;
    const SortingGroup* g = gameObject()->GetComponentInParent<SortingGroup>();
    // A disabled group is passed over by searching again from the object above it, so a group
    // further up can still apply.
    while (g && !g->enabled()) {
        GameObject* up = g->gameObject()->transform().parent() ? g->gameObject()->transform().parent()->gameObject() : nullptr;
        g = up ? up->GetComponentInParent<SortingGroup>() : nullptr;
    }
    if (g) {
        k.groupLayer = SortingLayer::GetLayerValueFromName(g->sortingLayerName);
        k.groupOrder = g->sortingOrder;
        k.groupId = g->id();
    } else {
        // Without a group the renderer's own layer and order fill the group fields, so it sorts
        // against groups as if it were one.
        k.groupLayer = k.layer;
        k.groupOrder = k.order;
    }
    return k;
}

void Renderer::Collect(RenderDevice& device) { device.Submit(MakeSortKey(), &item_); }

Bounds Renderer::bounds() const { return Bounds(transform().position(), {}); }

Bounds Renderer::WorldBounds(Rect local) const {
    Transform::Matrix m = transform().LocalToWorld();
    Vector3 c[4] = {m.Apply({local.x, local.y, 0}), m.Apply({local.xMax(), local.y, 0}),
                    m.Apply({local.xMax(), local.yMax(), 0}), m.Apply({local.x, local.yMax(), 0})};
    // Rotation can make any corner the outermost one: a 2 by 2 square centred on its object and
    // turned 45 degrees spans about 2.83 each way.
    float x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
    for (auto& p : c) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    float z = transform().position().z;
    Bounds b;
    b.SetMinMax({x0, y0, z}, {x1, y1, z});
    return b;
}

bool Renderer::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    const Camera* cam = Camera::main();
    if (!cam) return false;
    Rect v = cam->ViewRect();
    Bounds b = bounds();
    // Touching the view's edge counts as visible, and z is not compared.
    return b.max().x >= v.x && b.min().x <= v.xMax() && b.max().y >= v.y && b.min().y <= v.yMax();
}
