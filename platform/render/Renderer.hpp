#pragma once
#include <string>

#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/RenderDevice.hpp"

// The base of everything drawn in the world: sorting layer and order, an own material, the
// world bounds. Enabled renderers on active objects are drawn each frame, in sorting order.
// Subclasses that override OnEnable/OnDisable call the base's.
class Renderer : public Component {
    VOVIV_COMPONENT(Renderer, Component)
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // This renderer's own material (the one its shader parameters are set on).
    Material& material() { return material_; }
    const Material& material() const { return material_; }

    // World-space axis-aligned bounds of what it draws (z extent 0).
    virtual Bounds bounds() const;
    bool isVisible() const;  // drawn and inside the main camera's view

    // Sort key with the enclosing sorting group, if any.
    SortKey MakeSortKey() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Renderer() override;
    void Fields(Archive& a) override {
        a("sortingLayerName", sortingLayerName)("sortingOrder", sortingOrder)("material", material_);
        if (a.reading()) CheckSortingLayer(a, sortingLayerName);
    }
    // An unknown name would draw at the default layer, unnoticed.
    static void CheckSortingLayer(Archive& a, const std::string& name);

protected:
    // Submits this frame's drawing; the default submits Draw under MakeSortKey().
    virtual void Collect(RenderDevice& device);
    virtual void Draw(RenderDevice&) {}
    // World bounds of local corners through the object's transform.
    Bounds WorldBounds(Rect local) const;

private:
    friend struct RendererList;
    class Item : public Drawable {
    public:
        explicit Item(Renderer* r) : r_(r) {}
        void Draw(RenderDevice& d) override { r_->Draw(d); }
        Renderer* r_;
    };
    Item item_{this};
    Material material_;
    bool listed_ = false;
    size_t listIndex_ = 0;
};

// Renderers below this object sort together, at the group's layer and order.
class SortingGroup : public Component {
    VOVIV_COMPONENT(SortingGroup, Component)
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    void Fields(Archive& a) override {
        a("sortingLayerName", sortingLayerName)("sortingOrder", sortingOrder);
        if (a.reading()) Renderer::CheckSortingLayer(a, sortingLayerName);
    }
    int id() const { return id_; }

private:
    static inline int next_ = 0;
    int id_ = ++next_;
};
