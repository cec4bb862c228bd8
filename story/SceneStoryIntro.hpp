#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

class Dialogue;

// The story intro: a conversation over two scrolling layers, then the boy walks off to the
// right into the lift cinematic.
class SceneStoryIntro : public Component {
    VOVIV_COMPONENT(SceneStoryIntro, Component)
public:
    static constexpr const char* kNextScene = "SceneCinematicLift";

    Ref<GameObject> voviv, background, background2, textBubble;
    Ref<Dialogue> dialogue;
    bool isHalted = false;
    bool isStoryCompleted = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Fields(Archive& a) override;

private:
    void OnDialogueChange(int) {}
    void OnDialogueComplete() { isStoryCompleted = true; }
    bool leaving_ = false;
};

// The story intro without a conversation: the boy simply walks off.
class SceneStoryIntroLite : public Component {
    VOVIV_COMPONENT(SceneStoryIntroLite, Component)
public:
    Ref<GameObject> voviv;
    Vector2 position;

    void Start() override;
    void FixedUpdate() override;
    void Fields(Archive& a) override;

private:
    bool leaving_ = false;
};
