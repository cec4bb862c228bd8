/*
 * Gives each object its place in the world: local position, angles and scale, with a world matrix
 * and its inverse worked out only when read. Writing a field marks the transform and its
 * descendants stale and, if it is watched, queues it for TakeChanged. A pure move renews only the
 * translation; a turn or scale renews the whole matrix. Everything below a stale transform must be
 * stale too, since Invalidate stops at the first one already marked.
 */
#include "platform/core/Transform.hpp"

#include <cmath>
#include <cstring>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"

namespace {
// Rotation matrix for Euler degrees applied z, then x, then y (R = Ry * Rx * Rz), column-major.
void RotationMatrix(Vector3 e, float out[9]) {
    float x = e.x * Mathf::Deg2Rad, y = e.y * Mathf::Deg2Rad, z = e.z * Mathf::Deg2Rad;
    // Most angles are zero: their sine and cosine are the exact 0 (of the angle's sign) and 1.
    auto cosOf = [](float a) { return a == 0 ? 1.f : std::cos(a); };
    auto sinOf = [](float a) { return a == 0 ? a : std::sin(a); };
    float cx = cosOf(x), sx = sinOf(x), cy = cosOf(y), sy = sinOf(y), cz = cosOf(z), sz = sinOf(z);
    // Row-major entries of Ry*Rx*Rz.
    float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz, r02 = sy * cx;
    float r10 = cx * sz, r11 = cx * cz, r12 = -sx;
    float r20 = -sy * cz + cy * sx * sz, r21 = sy * sz + cy * sx * cz, r22 = cy * cx;
    // Stored column by column, so the last three entries are where the local z axis points: 90
    // degrees about y turns it to about (1, 0, 0).
    out[0] = r00; out[1] = r10; out[2] = r20;
    out[3] = r01; out[4] = r11; out[5] = r21;
    out[6] = r02; out[7] = r12; out[8] = r22;
}
}  // namespace

namespace {
std::vector<Transform*>& ChangedQueue() {
    static std::vector<Transform*>& q = *new std::vector<Transform*>;  // outlives transforms freed at exit
    return q;
}
}  // namespace

TransformField& TransformField::operator=(const Vector3& v) {
    // Bitwise: a NaN written again is no change, a NaN over a number is one.
    if (std::memcmp(&v, &v_, sizeof v) != 0) {
        v_ = v;
        // The field's address tells which one was written: a new position leaves the rotation and
        // scale part valid, new angles or scale do not.
        owner_->Changed(this == &owner_->localPosition);
    }
    return *this;
}

Transform::~Transform() {
    // The slot is blanked, not erased, because the other queued transforms hold their own indices
    // into the vector.
    if (queuedAt_ >= 0) ChangedQueue()[queuedAt_] = nullptr;
}

// After a move only stale_ is set, so a second move stops at once, while a turn still walks down
// the tree to set turnStale_ as well.
void Transform::Invalidate(bool movedOnly) {
    if (movedOnly ? stale_ : turnStale_) return;
    stale_ = true;
    if (!movedOnly) turnStale_ = true;
    for (auto& ch : go_->children_) ch->transform_.Invalidate(movedOnly);
}

// Several writes between two TakeChanged calls give one entry, as queuedAt_ shows that the
// transform is already waiting. Descendants are marked stale but not queued.
void Transform::Changed(bool movedOnly) {
    Invalidate(movedOnly);
    if (watchers_ <= 0 || queuedAt_ >= 0) return;
    auto& q = ChangedQueue();
    queuedAt_ = static_cast<int>(q.size());
    q.push_back(this);
}

// Ancestors are counted too, because moving one of them moves this transform. The opposite delta
// must meet the same chain of parents for the counts to balance.
void Transform::Watch(int delta) {
    for (Transform* t = this; t; t = t->parent()) t->watchers_ += delta;
}

// Swapping empties the queue in one step. Entries of destroyed transforms are dropped, and the
// index of each remaining one is reset so that its next change queues it again.
void Transform::TakeChanged(std::vector<Transform*>& out) {
    out.clear();
    out.swap(ChangedQueue());
    std::erase(out, nullptr);
    for (Transform* t : out) t->queuedAt_ = -1;
}

Vector3 Transform::Matrix::Apply(Vector3 p) const {
    return {m[0] * p.x + m[3] * p.y + m[6] * p.z + m[9], m[1] * p.x + m[4] * p.y + m[7] * p.z + m[10],
            m[2] * p.x + m[5] * p.y + m[8] * p.z + m[11]};
}

Vector3 Transform::Matrix::ApplyDirection(Vector3 d) const {
    return {m[0] * d.x + m[3] * d.y + m[6] * d.z, m[1] * d.x + m[4] * d.y + m[7] * d.z,
            m[2] * d.x + m[5] * d.y + m[8] * d.z};
}

// The product applies `o` first and then this matrix, which is why a world matrix is parent times
// local.
Transform::Matrix Transform::Matrix::operator*(const Matrix& o) const {
    Matrix r;
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            r.m[c * 3 + row] = m[row] * o.m[c * 3] + m[3 + row] * o.m[c * 3 + 1] + m[6 + row] * o.m[c * 3 + 2];
    Vector3 t = Apply({o.m[9], o.m[10], o.m[11]});
    r.m[9] = t.x;
    r.m[10] = t.y;
    r.m[11] = t.z;
    return r;
}

Transform::Matrix Transform::Matrix::Inverse() const {
    const float* a = m;
    float det = a[0] * (a[4] * a[8] - a[7] * a[5]) - a[3] * (a[1] * a[8] - a[7] * a[2]) + a[6] * (a[1] * a[5] - a[4] * a[2]);
    Matrix r;
    // A zero scale on one axis cannot be undone, so a default Matrix is returned instead of
    // dividing by zero. Very small scales end here too: 0.00005 on all three axes gives a
    // determinant of 1.25e-13.
    if (std::fabs(det) < 1e-12f) return r;
    float id = 1.f / det;
    r.m[0] = (a[4] * a[8] - a[5] * a[7]) * id;
    r.m[1] = (a[2] * a[7] - a[1] * a[8]) * id;
    r.m[2] = (a[1] * a[5] - a[2] * a[4]) * id;
    r.m[3] = (a[5] * a[6] - a[3] * a[8]) * id;
    r.m[4] = (a[0] * a[8] - a[2] * a[6]) * id;
    r.m[5] = (a[2] * a[3] - a[0] * a[5]) * id;
    r.m[6] = (a[3] * a[7] - a[4] * a[6]) * id;
    r.m[7] = (a[1] * a[6] - a[0] * a[7]) * id;
    r.m[8] = (a[0] * a[4] - a[1] * a[3]) * id;
    // Undoing p' = R p + t gives p = R⁻¹ p' - R⁻¹ t, hence the negated translation.
    Vector3 t = r.ApplyDirection({a[9], a[10], a[11]});
    r.m[9] = -t.x;
    r.m[10] = -t.y;
    r.m[11] = -t.z;
    return r;
}

Transform::Matrix Transform::LocalMatrix() const {
    Matrix r;
    RotationMatrix(localEulerAngles, r.m);
    // Scaling whole columns means that scale applies along the local axes, before the rotation.
    for (int i = 0; i < 3; ++i) r.m[i] *= localScale.x;
    for (int i = 3; i < 6; ++i) r.m[i] *= localScale.y;
    for (int i = 6; i < 9; ++i) r.m[i] *= localScale.z;
    r.m[9] = localPosition.x;
    r.m[10] = localPosition.y;
    r.m[11] = localPosition.z;
    return r;
}

const Transform::Matrix& Transform::LocalToWorld() const {
    if (stale_) {
        const Transform* p = parent();
        if (turnStale_) {
            // Asking the parent first brings every stale ancestor up to date on the way, from the
            // root down.
            world_ = p ? p->LocalToWorld() * LocalMatrix() : LocalMatrix();
            turnStale_ = false;
        } else {
            // The same sums as the product's translation.
            Vector3 t = p ? p->LocalToWorld().Apply(localPosition) : localPosition.value();
            world_.m[9] = t.x;
            world_.m[10] = t.y;
            world_.m[11] = t.z;
        }
        stale_ = false;
        inverseStale_ = true;
    }
    return world_;
}

const Transform::Matrix& Transform::WorldToLocal() const {
    // Must come first: bringing the world matrix up to date is what marks the inverse as stale.
    const Matrix& w = LocalToWorld();
    if (inverseStale_) {
        inverse_ = w.Inverse();
        inverseStale_ = false;
    }
    return inverse_;
}

Transform* Transform::parent() const { return go_->parent_ ? &go_->parent_->transform_ : nullptr; }

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent()) t = t->parent();
    return t;
}

int Transform::childCount() const { return static_cast<int>(go_->children_.size()); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &go_->children_[index]->transform_;
}

// Walks one level per path part and takes the first child of that name, without going back: if two
// children are called "a" and only the second holds "b", "a/b" finds nothing. An empty path gives
// this transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& ch : cur->go_->children_)
            if (ch->name == part && !ch->destroyPending_) {
                next = &ch->transform_;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    const auto& list = go_->parent_ ? go_->parent_->children_ : Engine::Get().Roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == go_) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = go_->parent_ ? go_->parent_->children_
                              : const_cast<std::vector<std::unique_ptr<GameObject>>&>(Engine::Get().Roots());
    int cur = GetSiblingIndex();
    // GetSiblingIndex also answers 0 for an object that is not in the list, so this keeps an empty
    // list from being read and another object from being moved.
    if (cur >= static_cast<int>(list.size()) || list[cur].get() != go_) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto p = std::move(list[cur]);
    // The index counts after the removal: in A B C D, moving A to 2 gives B C A D.
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, std::move(p));
    Engine::Get().OrderChanged();
}

// The clamp in SetSiblingIndex brings the huge index down to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

Vector3 Transform::position() const { return LocalToWorld().Apply({0, 0, 0}); }

void Transform::SetPosition(Vector3 world) {
    if (Transform* p = parent())
        localPosition = p->WorldToLocal().Apply(world);
    else
        localPosition = world;
}

// Angles are summed per axis up the parents, not taken from the world matrix: 350 under a parent
// at 20 reads 10. SetEulerAngles subtracts the same sums, so a value written reads back the same,
// wrapped to one turn.
Vector3 Transform::eulerAngles() const {
    Vector3 e = localEulerAngles;
    for (Transform* p = parent(); p; p = p->parent()) e += p->localEulerAngles;
    auto wrap = [](float a) { return Mathf::Repeat(a, 360.f); };
    return {wrap(e.x), wrap(e.y), wrap(e.z)};
}

void Transform::SetEulerAngles(Vector3 world) {
    Vector3 pe;
    for (Transform* p = parent(); p; p = p->parent()) pe += p->localEulerAngles;
    localEulerAngles = world - pe;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale;
    for (Transform* p = parent(); p; p = p->parent()) s = Vector3::Scale(s, p->localScale);
    return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const { return LocalToWorld().Apply(local); }
Vector3 Transform::InverseTransformPoint(Vector3 world) const { return WorldToLocal().Apply(world); }
Vector3 Transform::TransformDirection(Vector3 local) const {
    Matrix r;
    // Built from the angles alone, so scale does not change the direction's length.
    RotationMatrix(eulerAngles(), r.m);
    return r.ApplyDirection(local);
}
