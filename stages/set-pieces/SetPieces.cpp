/*
 * Moves figures round an ellipse, changing their size, visible half and sounds as they go.
 * FixedUpdate advances the angle while orbitting but calls UpdateView either way, so the figures
 * stay placed after StopOrbitting(). StartOrbitting hides them all, and UpdateView brings each
 * back as the angle reaches it. The cut-scene and play looks fade the front halves and leave the
 * orbit alone.
 */
#include "stages/set-pieces/SetPieces.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/Animator.hpp"
#include "platform/tween/NamedTween.hpp"

REGISTER_COMPONENT(Feeling);
REGISTER_COMPONENT(OrbittingFeelings);

namespace {
constexpr float kDeg = 3.14159265358979f / 180.f;
// fmod keeps the sign of its input, hence the correction: -30 becomes 330, and 370 becomes 10.
float Mod360(float a) {
    a = std::fmod(a, 360.f);
    return a < 0 ? a + 360.f : a;
}
}  // namespace

void Feeling::Fields(Archive& a) { a("front", front)("back", back)("animator", animator); }

void Feeling::ToCutsceneMode() {
    if (!front) return;
    // Ends a fade still running from the other mode, so two don't pull at the alpha together.
    NamedTween::Stop(front.get());
    NamedTween::FadeTo(front.get(), {{"alpha", 1.f}, {"time", 0.5f}});
}

void Feeling::ToGameMode() {
    if (!front) return;
    NamedTween::Stop(front.get());
    NamedTween::FadeTo(front.get(), {{"alpha", 180.f / 255.f}, {"time", 0.5f}});
}

void OrbittingFeelings::Fields(Archive& a) {
    a("offset", offset)("radiusX", radiusX)("radiusY", radiusY)("angularSpeed", angularSpeed)("maxScale", maxScale)(
        "minScale", minScale)("rotationAngle", rotationAngle)("feelings", feelings)(
        "feelingsAngularOffset", feelingsAngularOffset)("sfxOrbitBack", sfxOrbitBack)("sfxOrbitFront", sfxOrbitFront);
}

void OrbittingFeelings::Start() {
    isOrbitting = false;
    offset = 0;
}

void OrbittingFeelings::FixedUpdate() {
    if (isOrbitting) rotationAngle = Mod360(rotationAngle + angularSpeed * Time::fixedDeltaTime());
    UpdateView();
}

void OrbittingFeelings::StartOrbitting() {
    rotationAngle = 0;
    isOrbitting = true;
    for (auto& f : feelings) {
        if (!f) continue;
        f->gameObject()->SetActive(false);
        f->transform().localPosition = Vector3(radiusX, 0, 0);
    }
    feelingsRotation.assign(feelings.size(), 0.f);
    // Sized to feelings, as UpdateView skips the sounds of a figure with no flag.
    sfxFlags.assign(feelings.size(), true);
}

void OrbittingFeelings::ToCutsceneMode() {
    for (auto& f : feelings)
        if (f) f->ToCutsceneMode();
}

void OrbittingFeelings::ToGameMode() {
    for (auto& f : feelings)
        if (f) f->ToGameMode();
}

void OrbittingFeelings::UpdateView() {
    const float a = Mod360(rotationAngle + offset);
    for (size_t i = 0; i < feelings.size(); ++i) {
        Feeling* f = feelings[i].get();
        if (!f) continue;
        const float own = i < feelingsAngularOffset.size() ? feelingsAngularOffset[i] : 0.f;
        GameObject* go = f->gameObject();
        // A figure with own = 180 appears at a = 90, where t is -90 degrees and y is -radiusY; one
        // with own at 90 or less appears on the first step.
        if (!go->activeSelf()) {
            // joins the orbit at its front-most point once the angle has come round to it
            if (a + 90 >= own && isOrbitting) go->SetActive(true);
            continue;
        }
        const float t = (a - own) * kDeg;
        x = radiusX * std::cos(t);
        y = radiusY * std::sin(t);
        go->transform().localPosition = Vector3(x, y, 0);
        // With the default scales, y = -radiusY gives 1.2, y = 0 gives 1.05 and y = radiusY gives
        // 0.9; a zero radiusY takes the middle instead of dividing by zero.
        scale = Mathf::Lerp(maxScale, minScale, radiusY != 0 ? (y + radiusY) / (2 * radiusY) : 0.5f);
        go->transform().localScale = Vector3(scale, scale, 1);
        if (f->back) f->back->SetActive(y >= 0);
        if (f->front) f->front->SetActive(y < 0);

        if (!sfxOrbitBack || !sfxOrbitFront || i >= sfxFlags.size() || i >= feelingsAngularOffset.size()) continue;
        const std::pair<float, const AudioClip*> crossings[2] = {{50.f, &sfxOrbitBack}, {230.f, &sfxOrbitFront}};
        for (const auto& [at, clip] : crossings) {
            sfxOffset = at;
            const float r = std::fmod(a - feelingsAngularOffset[i], 360.f);
            // Degrees past the crossing point: for the one at 50, r = 48 gives 358 and arms the
            // flag, r = 52 gives 2 and plays. Clearing the flag then keeps further steps within
            // the 5-degree window silent.
            rotation = r > sfxOffset ? r - sfxOffset : r - sfxOffset + 360;
            if (rotation > 355) sfxFlags[i] = true;
            if (sfxFlags[i] && rotation > 0 && rotation < 5) {
                if (SoundManager* sound = SoundManager::Instance()) sound->Play(*clip, false, 0, SoundManager::kDefault,
                                                                                SoundManager::kDefault, gameObject());
                sfxFlags[i] = false;
            }
        }
    }
}
