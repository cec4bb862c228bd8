#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Template.hpp"

class AnimationOnce;
class CharacterDialogueBalloon;
class VovivCharacter;

// The boy's monologue balloon: shows one localised line at a time over his head, or plays an
// expression mark, each for a given number of seconds.
class CharacterDialogue : public Component {
    VOVIV_COMPONENT(CharacterDialogue, Component)
public:
    static constexpr const char* MARK_CONFUSED = "mark_confused";
    static constexpr const char* MARK_SWT = "mark_swt";
    static constexpr const char* MARK_EXCLAMATION = "mark_exclamation";
    static constexpr const char* MARK_SPEECHLESS = "mark_speechless";

    struct ExpressionData {
        std::string label;
        Template template_;
        void Fields(Archive& a);
    };

    // The most recently created balloon; empty once it is gone.
    static CharacterDialogue* Instance() { return _instance.get(); }

    Ref<VovivCharacter> player;
    Ref<CharacterDialogueBalloon> balloon;
    int lineMaxChars = 15;
    std::vector<ExpressionData> expressions;  // not used: the marks go by their own fields
    Template expressionConfusedTemplate;
    Template expressionSwtTemplate;
    Template expressionExclamationTemplate;
    Template expressionSpeechlessTemplate;
    TransformRef expressionConfusedContainer;
    TransformRef expressionSwtContainer;
    TransformRef expressionExclamationContainer;
    TransformRef expressionSpeechlessContainer;
    Ref<AnimationOnce> expressionConfused;
    Ref<AnimationOnce> expressionSwt;
    Ref<AnimationOnce> expressionExclamation;
    Ref<AnimationOnce> expressionSpeechless;

    // "Monologue/" + key, or one of the marks, for `duration` seconds.
    void Play(const std::string& text, float duration);
    void Play(const std::vector<std::string>& texts, const std::vector<float>& durations);
    // Ends a monologue or mark in progress.
    void ResetPlay();

    void Awake() override;
    void Start() override;
    void Update() override;
    void Fields(Archive& a) override;

private:
    Routine MonologueCo(std::vector<std::string> texts, std::vector<float> durations);
    AnimationOnce* Mark(const std::string& key) const;
    bool started_ = false;
    static inline Ref<CharacterDialogue> _instance;
};
