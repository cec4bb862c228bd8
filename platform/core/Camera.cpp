/*
 * Turns positions between world, viewport and pixel space for an orthographic view, and picks the
 * camera that counts as main. The conversions all go through ViewRect, so they follow the object's
 * position, the zoom and one pixel size shared by all cameras. A single replaceable callback can
 * foretell a camera's first view.
 */
#include "platform/core/Camera.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"

#include <utility>

REGISTER_COMPONENT(Camera);

namespace {
int pxW = 1280, pxH = 720;
Camera::FirstViewGuess& Guess() {
    // Allocated once and not deleted, so the callback stays usable while other statics are being
    // destroyed at exit.
    static Camera::FirstViewGuess& g = *new Camera::FirstViewGuess;
    return g;
}
}  // namespace

Camera::FirstViewGuess Camera::SetFirstViewGuess(FirstViewGuess guess) { return std::exchange(Guess(), std::move(guess)); }
bool Camera::GuessFirstView(const GameObject& cameraObject, FirstView& view) {
    return Guess() && Guess()(cameraObject, view);
}

void Camera::SetPixelSize(int width, int height) {
    // A zero or negative size is ignored, which keeps the divisions in aspect and
    // ScreenToWorldPoint away from zero.
    if (width > 0 && height > 0) {
        pxW = width;
        pxH = height;
    }
}
int Camera::pixelWidth() { return pxW; }
int Camera::pixelHeight() { return pxH; }
float Camera::aspect() const { return static_cast<float>(pxW) / static_cast<float>(pxH); }

Camera* Camera::main() {
    // The first enabled camera on an active "MainCamera" object, in scene order.
    Camera* found = nullptr;
    Engine& engine = Engine::Get();
    for (Component* c : engine.LiveOfType(Camera::kType)) {
        GameObject* g = c->gameObject();
        if (!g->CompareTag("MainCamera") || g->isDestroyPending()) continue;
        // The live list isn't in scene order, so each candidate's object is compared with the best
        // so far.
        if (!found || (g != found->gameObject() && engine.SceneOrderLess(g, found->gameObject())))
            found = static_cast<Camera*>(c);
        else if (g == found->gameObject()) {
            // Two on one object: the one first among its components.
            for (auto& own : g->components())
                if (own.get() == c || own.get() == found) {
                    found = static_cast<Camera*>(own.get());
                    break;
                }
        }
    }
    return found;
}

Rect Camera::ViewRect() const {
    Vector3 p = transform().position();
    // With size 5 at 1280x720, h is 10 and w about 17.78.
    float h = orthographicSize * 2.f, w = h * aspect();
    return {p.x - w / 2, p.y - h / 2, w, h};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Rect r = ViewRect();
    return {(world.x - r.x) / r.width, (world.y - r.y) / r.height, world.z - transform().position().z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Rect r = ViewRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, transform().position().z + v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * pxW, v.y * pxH, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return ViewportToWorldPoint({s.x / pxW, s.y / pxH, s.z});
}
