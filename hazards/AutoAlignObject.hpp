#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Object.hpp"
#include "platform/physics/Bounds.hpp"
#include "platform/render/Renderer.hpp"

class Transform;

// One entry of a row of laid-out renderers: the renderer and its measured bounds.
struct AutoAlignObject {
    Ref<Renderer> renderer;
    bool addGapToNext = false;
    Transform* transform = nullptr;  // the renderer's, set by Init
    Bounds bounds;                   // world bounds, set by Refresh

    void Fields(Archive& a) { a("renderer", renderer)("addGapToNext", addGapToNext); }
    void Init();
    void Refresh();
};
