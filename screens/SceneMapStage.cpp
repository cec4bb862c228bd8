#include "screens/SceneMapStage.hpp"

#include "platform/audio/SoundManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/tween/NamedTween.hpp"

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
    for (Ref<GameObject>* go : {&title, &panel})
        if (*go) (*go)->transform().localScale = Vector3(0, 0, 1);
}

void SceneMapStage::SetEnabled(bool value) {
    isEnabled = value;
    animators.clear();
    for (Animator* an : GetComponentsInChildren<Animator>(true)) {
        animators.push_back(an);
        an->speed = value ? 1.f : 0.f;
    }
    for (SpriteRenderer* sr : GetComponentsInChildren<SpriteRenderer>(true))
        sr->color = value ? Color::white() : Color(0.15f, 0.15f, 0.15f, 1);
}

void SceneMapStage::CharacterIn() {
    if (!isEnabled) return;
    _isSelected = true;
    PopTo(title, 1, 0.35f, "easeOutBack");
    PopTo(panel, 1, 0.35f, "easeOutBack");
    PlayClip(sfxIn);
    _isFocused = true;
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
        "sfxIn", sfxIn)("sfxOut", sfxOut)("isEnabled", isEnabled);
}
