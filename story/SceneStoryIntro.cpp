/*
 * Runs a scene in two phases and then asks for the next one. FixedUpdate scrolls the two layers
 * until the dialogue's completion event sets isStoryCompleted, then walks voviv to the right until
 * it passes a limit and LoadLift sends the request. The Lite class has the walking phase alone.
 * Both use LoadLift, each with a leaving_ flag of its own.
 */
#include "story/SceneStoryIntro.hpp"

#include "gameplay/SceneRequest.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "state/Globals.hpp"
#include "story/Dialogue.hpp"

REGISTER_COMPONENT(SceneStoryIntro);
REGISTER_COMPONENT(SceneStoryIntroLite);

namespace {
// FixedUpdate goes on running after the request, with the position still past its limit, so the
// flag stops later steps from sending it again.
void LoadLift(bool& leaving) {
    if (leaving) return;
    leaving = true;
    SceneRequest{SceneStoryIntro::kNextScene, "", Globals::lastFaderColor}.Send();
}

void Scroll(GameObject* layer, float speed, float wrap) {
    if (!layer) return;
    Vector3 p = layer->transform().position();
    p.x -= speed * Time::fixedDeltaTime();
    // Adding wrap rather than setting 0 keeps the overshoot: with wrap 57.6, an x of -57.7 becomes
    // -0.1, so the loop shows no jerk.
    if (p.x < -wrap) p.x += wrap;
    layer->transform().SetPosition(p);
}
}  // namespace

void SceneStoryIntro::Fields(Archive& a) {
    a("voviv", voviv)("background", background)("background2", background2)("textBubble", textBubble)(
        "dialogue", dialogue)("isHalted", isHalted);
}

void SceneStoryIntro::Start() {
    Time::SetTimeScale(1);
    isStoryCompleted = false;
    if (dialogue) dialogue->Play(0);
}

void SceneStoryIntro::OnEnable() {
    if (!dialogue) return;
    dialogue->onDialogueChange.Add(Delegate<int>(this, &SceneStoryIntro::OnDialogueChange));
    dialogue->onDialogueComplete.Add(Delegate<>(this, &SceneStoryIntro::OnDialogueComplete));
}

void SceneStoryIntro::OnDisable() {
    if (!dialogue) return;
    dialogue->onDialogueChange.Remove(Delegate<int>(this, &SceneStoryIntro::OnDialogueChange));
    dialogue->onDialogueComplete.Remove(Delegate<>(this, &SceneStoryIntro::OnDialogueComplete));
}

void SceneStoryIntro::FixedUpdate() {
    if (!isStoryCompleted) {
        Scroll(background.get(), 5, 57.6f);
        Scroll(background2.get(), 2, 38.4f);
        return;
    }
    if (!voviv) return;
    Vector3 p = voviv->transform().position();
    if (p.x > 10.6f) {
        LoadLift(leaving_);
        return;
    }
    p.x += 5 * Time::fixedDeltaTime();
    voviv->transform().SetPosition({p.x, p.y, 0});
}

void SceneStoryIntroLite::Fields(Archive& a) { a("voviv", voviv); }

void SceneStoryIntroLite::Start() {
    if (voviv) position = {voviv->transform().position().x, voviv->transform().position().y};
}

void SceneStoryIntroLite::FixedUpdate() {
    // The walk is counted in position, not read back from voviv, so the scene still moves on when
    // voviv is unset.
    if (position.x > 10.4f) {
        LoadLift(leaving_);
        return;
    }
    position.x += 5 * Time::fixedDeltaTime();
    if (voviv) voviv->transform().SetPosition({position.x, position.y, 0});
}
