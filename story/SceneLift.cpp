/*
 * Plays the lift ride as two timed routines with a cut-scene between them. AnimationStart sets the
 * sounds and starts the cut-scene about 5 s in; its completion event calls OnCutSceneComplete,
 * which starts AnimationEnd to open the lift, fade out and request ScenePreLevel. The event is
 * subscribed only while the component is enabled.
 */
#include "story/SceneLift.hpp"

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/SceneRequest.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/Animator.hpp"
#include "screens/ScreenFader.hpp"
#include "state/Globals.hpp"
#include "story/CutScene.hpp"

REGISTER_COMPONENT(SceneLift);

void SceneLift::Fields(Archive& a) {
    a("liftAnimator", liftAnimator)("cutScene", cutScene)("screenFader", screenFader)("song", song)(
        "sfxAmbienceLift", sfxAmbienceLift)("sfxGrimDisappear", sfxGrimDisappear)("isHalted", isHalted);
}

void SceneLift::Start() {
    if (screenFader) screenFader->FadeOut(2, Color::black());
    Time::SetTimeScale(1);
    if (song)
        if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(song, 1, 1, 2);
    // Started by name alone, which relies on the binding in DeclareMessages. AnimationEnd has no
    // such binding, so its routine is passed in directly.
    StartCoroutine("AnimationStart");
}

void SceneLift::OnEnable() {
    if (cutScene) cutScene->onComplete.Add(Delegate<>(this, &SceneLift::OnCutSceneComplete));
}

void SceneLift::OnDisable() {
    // Removal works by building an equal delegate, so object and method have to match those given
    // in OnEnable.
    if (cutScene) cutScene->onComplete.Remove(Delegate<>(this, &SceneLift::OnCutSceneComplete));
}

Routine SceneLift::AnimationStart() {
    if (sfxAmbienceLift)
        if (SoundManager* sfx = SoundManager::Instance()) sfx->Play(sfxAmbienceLift, false, 0, SoundManager::kDefault, SoundManager::kDefault, gameObject());
    co_await WaitForSeconds{4};
    if (SoundManager* sfx = SoundManager::Instance()) sfx->Play("sfx_grim");
    co_await WaitForSeconds{1};
    if (cutScene) cutScene->StartCutScene();
}

void SceneLift::OnCutSceneComplete() { StartCoroutine("AnimationEnd", AnimationEnd()); }

Routine SceneLift::AnimationEnd() {
    if (liftAnimator) liftAnimator->SetBool("is_exit", true);
    if (SoundManager* sfx = SoundManager::Instance()) {
        if (sfxGrimDisappear) sfx->Play(sfxGrimDisappear);
        if (sfxAmbienceLift) sfx->Play(sfxAmbienceLift, false, 0, SoundManager::kDefault, SoundManager::kDefault, gameObject());
    }
    // Leaves the exit animation in view before the 1 s fade, so the next scene is requested about
    // 2.5 s after the conversation completes.
    co_await WaitForSeconds{1.5f};
    if (screenFader) screenFader->FadeIn(1, Color::black());
    if (BGMusicManager* music = BGMusicManager::Instance()) music->StopMusic(2);
    co_await WaitForSeconds{1};
    Globals::lastFaderColor = Color::black();
    SceneRequest{"ScenePreLevel", "SceneLoadingBlank", Globals::lastFaderColor}.Send();
}
