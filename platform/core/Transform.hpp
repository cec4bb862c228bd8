#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Math.hpp"

class GameObject;

// Position, rotation (Euler degrees, applied z, x, then y) and scale of a GameObject,
// relative to its parent.
class Transform {
public:
    explicit Transform(GameObject* owner) : go_(owner) {}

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

    Vector3 localPosition;
    Vector3 localEulerAngles;
    Vector3 localScale{1, 1, 1};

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
    Matrix LocalToWorld() const;

private:
    GameObject* go_;
};
