#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Math.hpp"

class GameObject;
class Transform;

// A local field of a Transform (position, Euler angles or scale). It reads as a Vector3; a
// write that changes it tells its transform, so that what mirrors transforms elsewhere (the
// physics world) learns what moved without looking at every object. Set the whole vector:
// the components read only.
class TransformField {
public:
    TransformField(Transform* owner, Vector3 v) : owner_(owner), v_(v) {}
    TransformField(const TransformField&) = delete;
    TransformField& operator=(const TransformField& o) { return *this = o.v_; }
    TransformField& operator=(const Vector3& v);

    operator const Vector3&() const { return v_; }
    operator Vector2() const { return v_; }
    const Vector3& value() const { return v_; }
    const float& x = v_.x;
    const float& y = v_.y;
    const float& z = v_.z;

    Vector3 operator+(Vector3 o) const { return v_ + o; }
    Vector3 operator-(Vector3 o) const { return v_ - o; }
    Vector3 operator-() const { return -v_; }
    Vector3 operator*(float k) const { return v_ * k; }
    Vector3 operator/(float k) const { return v_ / k; }
    bool operator==(const Vector3& o) const { return v_ == o; }
    TransformField& operator+=(Vector3 o) { return *this = v_ + o; }
    TransformField& operator-=(Vector3 o) { return *this = v_ - o; }
    TransformField& operator*=(float k) { return *this = v_ * k; }
    float magnitude() const { return v_.magnitude(); }
    Vector3 normalized() const { return v_.normalized(); }

private:
    Transform* owner_;
    Vector3 v_;
};

// Position, rotation (Euler degrees, applied z, x, then y) and scale of a GameObject,
// relative to its parent.
class Transform {
public:
    explicit Transform(GameObject* owner) : go_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    GameObject* gameObject() const { return go_; }
    Transform* parent() const;
    Transform* root();
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // Path below this transform, "Child/Grandchild".
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* other) const;

    TransformField localPosition{this, {}};
    TransformField localEulerAngles{this, {}};
    TransformField localScale{this, {1, 1, 1}};

    // Watchers (the physics world's resting colliders) count on a transform and every
    // ancestor; a change to a watched transform, or a move to another parent, queues it once
    // until the queue is taken. Anything below a queued transform may have moved.
    void Watch(int delta);
    int watchers() const { return watchers_; }
    // Into `out` (emptied first); the queue keeps `out`'s room for the next frame's changes.
    static void TakeChanged(std::vector<Transform*>& out);
    // A field or the parent changed: the cached world matrices of this transform and all
    // below it are stale. A move alone (the local position) leaves their turn and scale as
    // they were, so only the translations are worked out again.
    void Changed(bool movedOnly = false);

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 world);
    Vector3 lossyScale() const;
    Vector3 right() const { return TransformDirection({1, 0, 0}); }
    Vector3 up() const { return TransformDirection({0, 1, 0}); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const;
    void Translate(Vector3 delta) { SetPosition(position() + delta); }

    // Column-major 4x4 affine matrix, local to world.
    struct Matrix {
        float m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};  // 3 columns of rotation-scale, then translation
        Vector3 Apply(Vector3 p) const;
        Vector3 ApplyDirection(Vector3 d) const;
        Matrix operator*(const Matrix& o) const;
        Matrix Inverse() const;
    };
    Matrix LocalMatrix() const;
    // Kept until a transform of the chain changes.
    const Matrix& LocalToWorld() const;
    // Its inverse, kept as long.
    const Matrix& WorldToLocal() const;

private:
    friend class GameObject;
    friend struct EngineAccess;
    void Invalidate(bool movedOnly = false);

    GameObject* go_;
    int watchers_ = 0;
    int queuedAt_ = -1;  // index in the queue of changed transforms
    // A stale transform has only stale transforms below it, and so has one whose turn and
    // scale are stale (which is stale too).
    mutable bool stale_ = true;
    mutable bool turnStale_ = true;
    mutable bool inverseStale_ = true;
    mutable Matrix world_;
    mutable Matrix inverse_;
};
