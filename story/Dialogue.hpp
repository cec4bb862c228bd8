#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/core/Math.hpp"

class CinematicScene;
class DialogueUI;

// Runs a conversation one line at a time: types each line out, and on a proceed press
// completes the typing or moves on.
class Dialogue : public Component {
    VOVIV_COMPONENT(Dialogue, Component)
public:
    enum class Direction { Left = 0, Right = 1 };

    struct DialogueItem {
        std::string text;  // a term-key suffix, or the raw text without localisation
        Direction direction = Direction::Left;
        Ref<CinematicScene> scene;  // the line's picture, optional
        void Fields(Archive& a);
    };

    Event<> onDialogueComplete;
    Event<int> onDialogueChange;  // the index of the line starting
    std::string cutsceneId;
    Ref<DialogueUI> dialogueUI;
    bool isSkippable = false;
    std::vector<DialogueItem> dialogues;
    std::vector<int> unskippableDialogueIndexes;
    int currentDialogueIndex = 0;  // -1 while hidden
    Ref<CinematicScene> currentScene;
    Vector3 text_initialPosition;  // not used
    std::string textString;  // the line as typed: translated, wrapped, padded
    Direction prevDirection = Direction::Right;
    bool isFirstTime = true;
    bool isLocalizationReady = false;

    bool isTyping() const { return _isTyping; }
    // A negative index hides the dialogue.
    void Play(int dialogueIndex);
    void Proceed();
    void Skip();

    void Start() override;
    void Fields(Archive& a) override;

private:
    Routine PlayCo();
    void HideCurrentScene();
    bool _isTyping = false;
};
