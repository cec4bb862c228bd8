#pragma once
#include <vector>

#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

class RectTransform;

// A screen-space overlay canvas: the root of a UI tree, drawn over the world. Its rectangle
// covers the screen; with ScaleWithScreenSize, one canvas unit is `ScaleFactor()` screen
// pixels, blended between the width and height ratios to `referenceResolution` (in log
// space) by `matchWidthOrHeight` (0 width, 1 height). The scaling settings live here rather
// than on a separate scaler component. A Canvas under another canvas is a plain UI object.
// Canvases draw in increasing `sortingOrder`, then in scene order; their contents in
// hierarchy order (later siblings on top). A root canvas sits at the scene root or under an
// unrotated world object, whose scale it undoes.
class Canvas : public Component {
    VOVIV_COMPONENT(Canvas, Component)
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // used by ConstantPixelSize
    int sortingOrder = 0;

    float ScaleFactor() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    RectTransform* rectTransform() const;
    // Places a root canvas over the screen (done before every draw and pointer pass).
    void UpdateLayout();

    // Active, enabled root canvases in draw order.
    static std::vector<Canvas*> RootCanvases();

    void Awake() override;
    void Fields(Archive& a) override {
        a("uiScaleMode", uiScaleMode)("referenceResolution", referenceResolution)("matchWidthOrHeight",
                                                                                  matchWidthOrHeight)(
            "scaleFactor", scaleFactor)("sortingOrder", sortingOrder);
    }
};
