#include "stages/set-pieces/SetPieces.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"

REGISTER_COMPONENT(OrbittingFeelings);

namespace {
constexpr float kDeg = 3.14159265358979f / 180.f;
float Mod360(float a) {
    a = std::fmod(a, 360.f);
    return a < 0 ? a + 360.f : a;
}
}  // namespace

void OrbittingFeelings::Fields(Archive& a) {
    a("radiusX", radiusX)("radiusY", radiusY)("offset", offset)("angularSpeed", angularSpeed)("minScale", minScale)(
        "maxScale", maxScale)("feelings", feelings)("angularOffsets", angularOffsets)("isOrbitting", isOrbitting);
}

void OrbittingFeelings::FixedUpdate() {
    if (isOrbitting) rotationAngle = Mod360(rotationAngle + angularSpeed * Time::fixedDeltaTime());
}

void OrbittingFeelings::UpdateView() {
    const float a = Mod360(rotationAngle + offset);
    for (size_t i = 0; i < feelings.size(); ++i) {
        GameObject* f = feelings[i].get();
        if (!f) continue;
        const float own = i < angularOffsets.size() ? angularOffsets[i] : 0;
        if (!f->activeSelf()) {
            // joins the orbit once the angle has come round to it
            if (isOrbitting && a + 90 >= own) f->SetActive(true);
            else continue;
        }
        const float t = (a - own) * kDeg;
        const float x = radiusX * std::cos(t), y = radiusY * std::sin(t);
        f->transform().localPosition = Vector3(x, y, 0);
        const float k = radiusY != 0 ? std::clamp((y / radiusY + 1) / 2, 0.f, 1.f) : 0.5f;  // 0 bottom, 1 top
        const float s = maxScale + (minScale - maxScale) * k;
        f->transform().localScale = Vector3(s, s, 1);
        if (Transform* back = f->transform().Find("Back")) back->gameObject()->SetActive(y >= 0);
        if (Transform* front = f->transform().Find("Front")) front->gameObject()->SetActive(y < 0);
    }
}
