#pragma once
#include <string>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"

class BoxCollider2D;
class ScreenFader;

// The credits: the content rises over a song so that it passes in `duration` seconds; a
// double press skips; then the next scene through the plain loading scene.
class SceneCredits : public Component {
    VOVIV_COMPONENT(SceneCredits, Component)
public:
    static constexpr float kBottom = -5.5f;  // where the box's top starts and its bottom ends

    AudioClip song;
    float songTimeOffset = 0;
    Ref<ScreenFader> screenFader;
    Ref<GameObject> controlNote;
    std::string nextSceneName;
    Ref<GameObject> credits;
    Ref<BoxCollider2D> box;
    float scrollSpeed = 0;
    float duration = 60;
    float boxHeight = 0;
    float boxY = 0;
    Vector3 boxPosition;
    Vector3 boxContentOffset;
    bool isEnded = false;
    bool isReady = false;
    float readyTimer = 0;
    float timer = 0;
    Vector2 creditsPosition;

    void ShowSkip();
    void OnClickSkip();
    Routine EndAnimationCo();

    static void DeclareMessages(MessageBinder<SceneCredits>& m) {
        m("ShowSkip", &SceneCredits::ShowSkip);
        m("OnClickSkip", &SceneCredits::OnClickSkip);
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void Fields(Archive& a) override;

private:
    void StartEnding();
    void ShowNote(bool on);
};

// The game's completion: records it, saves, and goes back to the world map.
class SceneAllGameEnding : public Component {
    VOVIV_COMPONENT(SceneAllGameEnding, Component)
public:
    void Start() override;

private:
    Routine LeaveCo();
};
