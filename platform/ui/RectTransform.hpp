#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

class Camera;

// Rect layout of a UI object, as a component next to its Transform. The object's rectangle
// is placed in its parent's rectangle by anchors (fractions of the parent's size), a pivot
// (fraction of its own size) and a position of the pivot relative to the anchors. Its size
// is the anchors' span plus `sizeDelta`.
//
// The Transform's local position is kept equal to the pivot's place in the parent: setting
// the anchored position moves the Transform, and moving the Transform (a tween, a world
// position set) moves the anchored position by as much. Under an overlay canvas, world
// coordinates are screen pixels (origin bottom left), so a UI object's transform().position()
// is where it stands on the screen. The Transform's rotation and scale apply as usual.
// Scene files give the UI placement in the fields below; "position" is not used for UI objects.
class RectTransform : public Component {
    VOVIV_COMPONENT(RectTransform, Component)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    Vector2 anchoredPosition();
    void SetAnchoredPosition(Vector2 p);
    // The rectangle in local coordinates, relative to the pivot.
    Rect rect();
    Vector2 size() { return {rect().width, rect().height}; }
    // Sets the size along one axis (0 = x, 1 = y) whatever the anchors span.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // World corners: bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vector3 out[4]);
    // The world rectangle's axis-aligned bounds (screen pixels under an overlay canvas).
    Rect WorldRect();

    // Re-applies the layout to the Transform (the engine does it on every read and before
    // drawing and picking; callers rarely need it).
    void Sync();
    // Syncs the ancestors first, top down, so world positions are current.
    void SyncChain();

    void Awake() override { Sync(); }
    void Fields(Archive& a) override {
        a("anchorMin", anchorMin)("anchorMax", anchorMax)("pivot", pivot)("anchoredPosition", anchoredPosition_)(
            "sizeDelta", sizeDelta);
    }

    // The parent's RectTransform, if any.
    RectTransform* parentRect() const;

private:
    friend class Canvas;
    Vector2 AnchorReference();
    Vector2 anchoredPosition_;
    Vector2 written_;
    bool synced_ = false;
};

// Conversions between screen points and UI rectangles. `camera` is null for overlay canvases,
// where world and screen coincide; with a camera, world points come from its view.
struct RectTransformUtility {
    static bool ScreenPointToWorldPointInRectangle(RectTransform* rect, Vector2 screen, const Camera* camera,
                                                   Vector3& world);
    static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screen, const Camera* camera,
                                                   Vector2& local);
    static bool RectangleContainsScreenPoint(RectTransform* rect, Vector2 screen, const Camera* camera = nullptr);
};

// The RectTransform of a UI object, added when missing.
RectTransform* EnsureRectTransform(GameObject* go);
