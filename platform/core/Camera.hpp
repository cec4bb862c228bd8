#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

// An orthographic camera: what part of the world the screen shows. The renderer draws
// through the main camera; the kit's camera base moves it and clamps it to level limits.
class Camera : public Component {
    VOVIV_COMPONENT(Camera, Component)
public:
    float orthographicSize = 5.f;  // half the visible height in world units
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
    float depth = 0;               // cameras draw in increasing depth

    // Pixel size of the target; the renderer sets it, 1280x720 until then.
    static void SetPixelSize(int width, int height);
    static int pixelWidth();
    static int pixelHeight();
    float aspect() const;  // width / height

    // The first enabled camera on an active object tagged "MainCamera".
    static Camera* main();

    // World rectangle the camera shows.
    Rect ViewRect() const;
    Vector3 WorldToScreenPoint(Vector3 world) const;  // pixels, origin bottom-left
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;  // 0..1
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    void Fields(Archive& a) override { a("orthographicSize", orthographicSize)("backgroundColor", backgroundColor)("depth", depth); }
};
