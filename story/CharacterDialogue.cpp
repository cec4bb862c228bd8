/*
 * Shows a queue of monologue lines or expression marks over the player, one at a time. Awake
 * spawns the marks and hides the balloon, Start finds the player, and Update then keeps the object
 * at the player's monologue anchor. Both Play overloads end in one coroutine, MonologueCo, which
 * picks a mark's animation or a translated line in the balloon for each key. ResetPlay runs before
 * a new monologue starts, so that two never overlap.
 */
#include "story/CharacterDialogue.hpp"

#include <algorithm>

#include "gameplay/QAVGameManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "hazards/AnimationOnce.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/core/Transform.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/tween/NamedTween.hpp"
#include "story/CharacterDialogueBalloon.hpp"
#include "story/CharacterFollowingElement.hpp"

REGISTER_COMPONENT(CharacterDialogue);

namespace {
// Returns null for an empty template or a failed spawn, so a mark must be tested before use.
// Without a container the mark hangs on the fallback.
AnimationOnce* SpawnMark(const Template& t, Transform* container, Transform* fallback) {
    if (!t) return nullptr;
    GameObject* go = ObjectPool::Spawn(t, container ? container : fallback, Vector3(0, 0, 0));
    return go ? go->GetComponentInChildren<AnimationOnce>(true) : nullptr;
}
}  // namespace

void CharacterDialogue::ExpressionData::Fields(Archive& a) { a("label", label)("template", template_); }

void CharacterDialogue::Awake() {
    _instance = this;
    expressionConfused = SpawnMark(expressionConfusedTemplate, expressionConfusedContainer, &transform());
    expressionExclamation = SpawnMark(expressionExclamationTemplate, expressionExclamationContainer, &transform());
    expressionSwt = SpawnMark(expressionSwtTemplate, expressionSwtContainer, &transform());
    expressionSpeechless = SpawnMark(expressionSpeechlessTemplate, expressionSpeechlessContainer, &transform());
    if (balloon) balloon->gameObject()->SetActive(false);
}

void CharacterDialogue::Start() {
    if (!player)
        if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) player = gm->PlayerQAV();
    // A first position until Update takes over: for a player with a y scale of 2 it lies 0.5 to
    // the right and 2.1 above.
    if (player) {
        Vector3 p = player->transform().position();
        transform().SetPosition(Vector3(p.x + 0.5f, p.y + 1.05f * player->transform().localScale.y, 0));
    }
    // Must come after the move above, since Reset records the offset from where the object stands
    // now.
    if (auto* follow = GetComponent<CharacterFollowingElement>()) follow->Reset();
    started_ = true;
}

void CharacterDialogue::Update() {
    if (!started_ || !player) return;
    Vector2 anchor = player->monologueAnchorPosition();
    transform().SetPosition(Vector3(anchor.x, anchor.y, 0));
}

AnimationOnce* CharacterDialogue::Mark(const std::string& key) const {
    if (key == MARK_CONFUSED) return expressionConfused.get();
    if (key == MARK_SWT) return expressionSwt.get();
    if (key == MARK_EXCLAMATION) return expressionExclamation.get();
    if (key == MARK_SPEECHLESS) return expressionSpeechless.get();
    return nullptr;
}

void CharacterDialogue::Play(const std::string& text, float duration) {
    Play(std::vector<std::string>{text}, std::vector<float>{duration});
}

void CharacterDialogue::Play(const std::vector<std::string>& texts, const std::vector<float>& durations) {
    // Has to precede StartCoroutine: it stops all of this component's coroutines and would end the
    // new one too.
    ResetPlay();
    StartCoroutine(MonologueCo(texts, durations));
}

void CharacterDialogue::ResetPlay() {
    StopAllCoroutines();
    for (AnimationOnce* mark : {expressionConfused.get(), expressionSwt.get(), expressionSpeechless.get(),
                                expressionExclamation.get()})
        if (mark && mark->isPlaying) mark->StopPlay();
    if (balloon) balloon->gameObject()->SetActive(false);
}

// The lists are taken by value because the coroutine outlives the caller's temporaries, such as
// those built by the single-line Play. Two lines with durations {2, 3} end after about 5.45 s:
// 0.05 at the start, then 0.2 + 2 and 0.2 + 3.
Routine CharacterDialogue::MonologueCo(std::vector<std::string> texts, std::vector<float> durations) {
    co_await WaitForSeconds{0.05f};
    // A surplus text or duration is dropped: three texts with two durations play two entries.
    size_t n = std::min(texts.size(), durations.size());
    for (size_t i = 0; i < n; ++i) {
        Trace::Event("monologue").Str("key", texts[i]);
        bool isMark = texts[i] == MARK_CONFUSED || texts[i] == MARK_SWT || texts[i] == MARK_EXCLAMATION ||
                      texts[i] == MARK_SPEECHLESS;
        if (isMark) {
            // A mark that was not spawned still uses up its duration, so later entries keep their
            // timing.
            if (AnimationOnce* mark = Mark(texts[i])) mark->Play();
            co_await WaitForSeconds{durations[i]};
            continue;
        }
        // Without a balloon the wait is the same 0.2 s plus the duration, which keeps the pace.
        if (!balloon) {
            co_await WaitForSeconds{0.2f + durations[i]};
            continue;
        }
        balloon->SetText(Localization::Translate("Monologue/" + texts[i]), lineMaxChars);
        balloon->transform().localScale = Vector3(0.5f, 0.5f, 1);
        NamedTween::ScaleTo(balloon->gameObject(), {{"scale", Vector3(1, 1, 1)}, {"time", 0.2f}});
        co_await WaitForSeconds{0.2f};
        balloon->gameObject()->SetActive(true);
        balloon->Show();
        co_await WaitForSeconds{durations[i]};
        balloon->gameObject()->SetActive(false);
    }
}

void CharacterDialogue::Fields(Archive& a) {
    a("player", player)("balloon", balloon)("lineMaxChars", lineMaxChars)("expressions", expressions)(
        "expressionConfusedTemplate", expressionConfusedTemplate)("expressionSwtTemplate", expressionSwtTemplate)(
        "expressionExclamationTemplate", expressionExclamationTemplate)(
        "expressionSpeechlessTemplate", expressionSpeechlessTemplate)(
        "expressionConfusedContainer", expressionConfusedContainer)("expressionSwtContainer", expressionSwtContainer)(
        "expressionExclamationContainer", expressionExclamationContainer)(
        "expressionSpeechlessContainer", expressionSpeechlessContainer);
}
