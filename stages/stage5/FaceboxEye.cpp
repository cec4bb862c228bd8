/*
 * Finds the player through the game manager each frame and, while he is closer than maxDistance,
 * turns the eyeball's container to the angle AngleTo gives. Out of range, or without a player, the
 * container keeps its last angle.
 */
#include "stages/stage5/FaceboxEye.hpp"

#include <algorithm>
#include <cmath>

#include "gameplay/QAVGameManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(FaceboxEye);

void FaceboxEye::Fields(Archive& a) {
    a("eyeballContainer", eyeballContainer)("eyeball", eyeball)("maxDistance", maxDistance);
}

float FaceboxEye::AngleTo(Vector2 pos, Vector2 target) {
    const Vector2 d = target - pos;
    const float len = d.magnitude();
    // Two equal points have no direction; returning here also avoids dividing by zero.
    if (len <= 0) return 0;
    // Rounding can push the ratio just past 1, where acos yields NaN, hence the clamp.
    const float unsigned_ = std::acos(std::clamp(d.x / len, -1.f, 1.f)) * 180.f / 3.14159265358979f;
    // acos only covers 0 to 180, so the heights give the sign: straight up is 90, straight down is
    // -90.
    return target.y >= pos.y ? unsigned_ : -unsigned_;
}

void FaceboxEye::Update() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    VovivCharacter* player = gm ? gm->PlayerQAV() : nullptr;
    if (!player) return;
    const Vector3 p = player->transform().position();
    position = Vector2(p.x, p.y);
    const Vector3 own3 = transform().position();
    const Vector2 own(own3.x, own3.y);
    if (!(Vector2::Distance(own, position) < maxDistance)) return;
    if (eyeballContainer) eyeballContainer->transform().SetEulerAngles(Vector3(0, 0, AngleTo(own, position)));
}
