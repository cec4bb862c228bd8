#pragma once
#include <functional>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

class Camera;
class GameObject;
class Graphic;

// What a pointer event tells its handler. Positions are screen pixels, origin bottom left.
struct PointerEventData {
    int pointerId = 0;      // Pointer::kMouseId for the mouse, else the touch's id
    Vector2 position;       // now
    Vector2 delta;          // since the last event of this pointer
    Vector2 pressPosition;  // where it went down
    // The camera of the canvas that was pressed: null for overlay canvases, whose world
    // coordinates are screen pixels.
    const Camera* pressEventCamera = nullptr;
    GameObject* pointerPress = nullptr;  // the object that received the down
};

// Pointer handlers, implemented by components. The object under the pointer, or its nearest
// ancestor with a handler, receives the down; the drags and the up then go to that object
// whatever the pointer moves over; a click follows an up over the object that got the down.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};

// Routes the pointers of each frame (Pointer.hpp) to the canvases, right after the frame
// begin hooks have read the input, every pointer on its own, so several touches act at
// once. A pointer that goes down where no interface element takes it taps the world: the
// object the collider pick returns receives the message "OnMouseDown". A graphic that only
// takes hits, with no handler, does not block the tap; callers that must not react through
// it ask IsPointerOverGameObject first.
class EventSystem {
public:
    // Whether the pointer (the mouse by default) is over a UI graphic that takes hits.
    static bool IsPointerOverGameObject();
    static bool IsPointerOverGameObject(int pointerId);
    // The topmost graphic taking hits at a screen point; null over the world.
    static Graphic* RaycastUI(Vector2 screen);

    // The collider pick in the world, filled by the physics module: the object of the
    // topmost 2D collider at a world point, or null. Without one, taps hit nothing.
    using ColliderPicker = std::function<GameObject*(Vector2 world)>;
    static void SetColliderPicker(ColliderPicker picker);

    // One pass over this frame's pointers (the engine runs it each frame).
    static void Process();
    static void Reset();  // drops pressed-pointer state (tests, scene switches)
};
