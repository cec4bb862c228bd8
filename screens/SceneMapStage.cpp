/*
 * Makes a map node float gently inside a height band and react when the character steps on or off
 * it. Start fixes the band and launches the endless ChangePosition routine; CharacterIn and
 * CharacterOut animate the labels and then tell the subscribers. SetEnabled decides whether the
 * node reacts at all.
 */
#include "screens/SceneMapStage.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/SoundManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Time.hpp"
#include "platform/tween/NamedTween.hpp"
#include "screens/SceneMapStageGUI.hpp"
#include "state/StageData.hpp"

REGISTER_COMPONENT(SceneMapStage);

namespace {
void PopTo(Ref<GameObject>& go, float s, float time, const char* ease) {
    if (go) NamedTween::ScaleTo(go.get(), {{"x", s}, {"y", s}, {"time", time}, {"easetype", std::string(ease)}});
}
void PlayClip(const AudioClip& clip) {
    if (clip) SoundManager::Instance()->Play(clip);
}
}  // namespace

void SceneMapStage::Start() {
    positionChangeSpeed = Random::Range(0.2f, 0.3f) * 0.5f;
    // The band is measured before the random shift below, so it stays centred on the placed height
    // and the shifted start lies inside it.
    float y = transform().position().y;
    positionMinY = y - positionMaxDistance;
    positionMaxY = y + positionMaxDistance;
    transform().Translate(Vector3(0, Random::Range(-positionMaxDistance, positionMaxDistance), 0));
    StartCoroutine("ChangePosition", ChangePosition());
    // The labels start at zero size, ready for CharacterIn to grow them.
    for (Ref<GameObject>* go : {&title, &panel})
        if (*go) (*go)->transform().localScale = Vector3(0, 0, 1);
    if (gui) gui->SetData(stageData.get());
}

Routine SceneMapStage::ChangePosition() {
    for (;;) {  // one leg after another, for as long as the node floats
        Vector3 p = transform().position();
        float y0 = p.y;
        // Each leg aims up to 0.7 units away, cut off at the band's edges. Going from 1 to 1.35 at
        // a speed of 0.1 takes 3.5 seconds.
        float target = std::clamp(y0 + Random::Range(-1.f, 1.f) * 0.7f, positionMinY, positionMaxY);
        float duration = positionChangeSpeed > 0 ? std::fabs(target - y0) / positionChangeSpeed : 0;
        // With a maximum distance of 0 the band has no height and every leg ends up here; without
        // the wait the loop would never give control back.
        if (duration <= 0) {
            co_await NextFrame{};  // a leg of zero length waits a frame
            continue;
        }
        // The last step may stop just short of the target, but the next leg starts from the actual
        // position, so there is no jump.
        for (float elapsed = 0; elapsed < duration; elapsed += Time::deltaTime()) {
            transform().SetPosition(Vector3(p.x, y0 + (target - y0) * (elapsed / duration), 0));
            co_await NextFrame{};
        }
    }
}

void SceneMapStage::SetEnabled(bool value) {
    isEnabled = value;
    // Cleared first so that repeated calls do not list the same animators twice.
    animators.clear();
    for (Animator* an : GetComponentsInChildren<Animator>(true)) {
        animators.push_back(an);
        an->speed = value ? 1.f : 0.f;
    }
    for (SpriteRenderer* sr : GetComponentsInChildren<SpriteRenderer>(true))
        sr->color = value ? Color::white() : Color(0.15f, 0.15f, 0.15f, 1);
}

void SceneMapStage::CharacterIn() {
    // A locked node stays silent: no labels, no sound and no event, so the map's background does
    // not change.
    if (!isEnabled) return;
    _isSelected = true;
    PopTo(title, 1, 0.35f, "easeOutBack");
    PopTo(panel, 1, 0.35f, "easeOutBack");
    PlayClip(sfxIn);
    _isFocused = true;
    // Raised last, so subscribers find the node already marked as selected and focused.
    OnRollOver.Invoke(this);
}

void SceneMapStage::CharacterOut() {
    if (!isEnabled) return;
    _isSelected = false;
    PopTo(title, 0, 0.3f, "easeInBack");
    PopTo(panel, 0, 0.3f, "easeInBack");
    PlayClip(sfxOut);
    _isFocused = false;
    OnRollOut.Invoke(this);
}

void SceneMapStage::Fields(Archive& a) {
    a("title", title)("panel", panel)("bridgePointStart", bridgePointStart)("bridgePointEnd", bridgePointEnd)(
        "sfxIn", sfxIn)("sfxOut", sfxOut)("positionMaxDistance", positionMaxDistance)("gui", gui)(
        "isEnabled", isEnabled);
    a("stageData", stageData);
}
