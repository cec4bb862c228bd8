#pragma once
#include <functional>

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

    // How a scene's first frame will be seen, for the art made while the scene loads: a
    // component that sets its camera's zoom or its object's scale once it runs (before the
    // first frame is drawn) says here what they will be. False: as the camera is built.
    struct FirstView {
        float orthographicSize = 5.f;
        Vector3 scale{1, 1, 1};  // of the camera object's transform
    };
    using FirstViewGuess = std::function<bool(const GameObject& cameraObject, FirstView& view)>;
    static FirstViewGuess SetFirstViewGuess(FirstViewGuess guess);  // gives back the one before
    // The view of a camera object built off-stage; false when nothing guesses it.
    static bool GuessFirstView(const GameObject& cameraObject, FirstView& view);

    // World rectangle the camera shows.
    Rect ViewRect() const;
    Vector3 WorldToScreenPoint(Vector3 world) const;  // pixels, origin bottom-left
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;  // 0..1
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    void Fields(Archive& a) override { a("orthographicSize", orthographicSize)("backgroundColor", backgroundColor)("depth", depth); }
};
