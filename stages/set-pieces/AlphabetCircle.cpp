/*
 * Lays letter slots on a turning ring and sends them flying along their paths. Init sizes the ring
 * through UpdateItems and sets the letters; from then on Update advances rotationDegree and
 * UpdateView places the slots that are not in flight. StartAnimation takes over the turning by
 * raising isAnimating until the flights have ended, while Switch leaves Update running and relies
 * on each letter's isMoving to keep UpdateView off it.
 */
#include "stages/set-pieces/AlphabetCircle.hpp"

#include <cmath>

#include "hazards/ArcObstaclePath.hpp"
#include "hazards/ArcObstaclePathNode.hpp"
#include "hazards/Obstacle.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/tween/NamedTween.hpp"
#include "stages/set-pieces/Alphabet.hpp"

REGISTER_COMPONENT(AlphabetCircle);

namespace {
constexpr float kDeg = 3.14159265358979f / 180.f;

// Null when the path has no first node or that node carries no arc, so callers test the result
// before moving the point.
Transform* ControlPoint(const ArcObstaclePath& path) {
    if (path.nodes.empty() || !path.nodes[0]) return nullptr;
    const auto* arc = path.nodes[0]->gameObject()->GetComponent<ArcObstaclePathNode>();
    return arc ? arc->controlPoint.get() : nullptr;
}
Transform* Destination(const ArcObstaclePath& path) { return path.nodes.size() > 1 ? path.nodes[1].get() : nullptr; }
}  // namespace

void AlphabetCircle::Fields(Archive& a) {
    a("alphabetPrefab", alphabetPrefab)("radius", radius)("rotationDegree", rotationDegree)("angularSpeed", angularSpeed)(
        "numAlphabet", numAlphabet)("alphabets", alphabets);
}

// With 8 slots and no rotation, slot 0 is at 90 degrees, slot 1 at 45 and slot 2 at 0, the
// right-hand side. An empty ring skips the division by zero.
float AlphabetCircle::AngleOf(int j) const {
    const float n = static_cast<float>(alphabets.size());
    return n > 0 ? rotationDegree + 90 - (360 / n) * static_cast<float>(j) : rotationDegree + 90;
}

void AlphabetCircle::Init(std::string text) {
    // Each character takes two slots, itself and a dot, so 49 characters make 98, the largest even
    // count UpdateItems accepts. "AB" becomes A, dot, B, dot.
    if (text.size() > 49) text.resize(49);
    numAlphabet = 2 * static_cast<int>(text.size());
    UpdateItems();
    for (size_t i = 0; i < text.size(); ++i) {
        // UpdateItems stops short when the template fails, so there can be fewer slots than asked
        // for.
        if (2 * i + 1 >= alphabets.size()) break;
        if (alphabets[2 * i]) alphabets[2 * i]->SetAlphabet(text[i]);
        if (alphabets[2 * i + 1]) alphabets[2 * i + 1]->SetAlphabet('.');
    }
}

void AlphabetCircle::UpdateItems() {
    if (numAlphabet < 0 || numAlphabet > 99) return;
    while (static_cast<int>(alphabets.size()) < numAlphabet) {
        GameObject* go = alphabetPrefab ? ObjectPool::Spawn(alphabetPrefab, &transform()) : nullptr;
        Alphabet* a = go ? go->GetComponent<Alphabet>() : nullptr;
        if (!a) {
            Debug::LogError("AlphabetCircle: the letter template makes no letter slot");
            if (go) ObjectPool::Recycle(go);
            return;
        }
        alphabets.emplace_back(a);
    }
    // A surplus slot goes back to the pool: destroying it would leave the pool a dead entry.
    while (static_cast<int>(alphabets.size()) > numAlphabet) {
        // The reference is copied out first, as pop_back destroys the entry.
        Ref<Alphabet> last = alphabets.back();
        alphabets.pop_back();
        if (last) ObjectPool::Recycle(last->gameObject());
    }
}

void AlphabetCircle::UpdateView() {
    for (size_t j = 0; j < alphabets.size(); ++j) {
        Alphabet* a = alphabets[j].get();
        if (!a || a->isMoving) continue;
        const float deg = AngleOf(static_cast<int>(j));
        Transform& t = a->transform();
        t.localPosition = Vector3(radius * std::cos(deg * kDeg), radius * std::sin(deg * kDeg), 0);
        t.localEulerAngles = Vector3(0, 0, deg - 90);
        // A flight moves this part and not the slot, so its offset is cleared once the slot itself
        // takes the resting place.
        if (a->alphabetObject) a->alphabetObject->transform().localPosition = Vector3(0, 0, 0);
    }
}

void AlphabetCircle::StartAnimation() {
    isAnimating = true;
    for (size_t j = 0; j < alphabets.size(); ++j) {
        Alphabet* a = alphabets[j].get();
        if (!a) continue;
        if (a->obstacle) a->obstacle->gameObject()->SetActive(false);
        a->transform().localPosition = Vector3(0, 0, 0);
        a->transform().localEulerAngles = Vector3(0, 0, AngleOf(static_cast<int>(j)) - 90);
    }
    // Ends an earlier run first, so that two loops don't both advance rotationDegree.
    StopCoroutine("StartAnimationCo");
    StartCoroutine("StartAnimationCo", StartAnimationCo());
}

Routine AlphabetCircle::StartAnimationCo() {
    const int n = static_cast<int>(alphabets.size());
    std::vector<int> left;
    for (int j = 0; j < n; ++j) left.push_back(j);
    for (int i = 0; i < n; ++i) {
        // Draws each slot once in random order; the draw numbered i waits 0.04 * i seconds, so
        // with 8 slots the last leaves after 0.28 seconds.
        const int at = Random::Range(0, static_cast<int>(left.size()));
        const int j = left[at];
        left.erase(left.begin() + at);
        Alphabet* a = alphabets[j].get();
        if (!a || !a->path) continue;
        const float deg = AngleOf(j);
        a->transform().localEulerAngles = Vector3(0, 0, deg - 90);
        if (Transform* to = Destination(*a->path))
            to->SetPosition(Vector3(radius * std::cos(deg * kDeg), radius * std::sin(deg * kDeg), 0));
        if (Transform* control = ControlPoint(*a->path)) {
            const Vector2 c = Random::insideUnitCircle() * (radius * 0.5f);
            control->SetPosition(Vector3(c.x, c.y, 0));
        }
        // Follows the moves of both points and precedes the flight, which takes its duration from
        // path->distance.
        a->path->UpdatePath();
        a->MovingByPath(0.04f * static_cast<float>(i));
        NamedTween::ScaleFrom(a->gameObject(), {{"x", 0.f}, {"y", 0.f}, {"time", 0.6f}, {"islocal", true}});
    }
    for (;;) {
        // Update returns early while isAnimating, so the turning goes on here, frame by frame,
        // until no letter is moving.
        rotationDegree += angularSpeed * Time::deltaTime();
        bool moving = false;
        for (const Ref<Alphabet>& a : alphabets)
            if (a && a->isMoving) moving = true;
        if (!moving) break;
        co_await NextFrame{};
    }
    for (const Ref<Alphabet>& a : alphabets)
        if (a && a->obstacle) a->obstacle->gameObject()->SetActive(true);
    isAnimating = false;
}

void AlphabetCircle::FlyTo(Alphabet& a, Vector3 to) {
    if (!a.path) return;
    if (Transform* d = Destination(*a.path)) d->SetPosition(to);
    if (Transform* control = ControlPoint(*a.path)) control->SetPosition(Vector3(0, 0, 0));
    a.path->UpdatePath();
    a.StartCoroutine(a.MovingByPathCo(0));
}

void AlphabetCircle::Switch(int index0, int index1) {
    const int n = static_cast<int>(alphabets.size());
    if (index0 < 0 || index1 < 0 || index0 >= n || index1 >= n || !alphabets[index0] || !alphabets[index1]) return;
    Alphabet& a = *alphabets[index0];
    Alphabet& b = *alphabets[index1];
    // Positions are copied now, so both flights head for where the slots stood at the call.
    const Vector3 aAt = a.transform().position(), bAt = b.transform().position();
    FlyTo(a, bAt);
    FlyTo(b, aAt);
}

void AlphabetCircle::Update() {
    if (isAnimating) return;
    rotationDegree += angularSpeed * Time::deltaTime();
    UpdateView();
}
