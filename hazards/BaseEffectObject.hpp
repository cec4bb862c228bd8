#pragma once
#include <string>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/kit/IRespawnListener.hpp"

class BaseEffectObjectEvent;

// Scenery that shows itself when its show condition holds and hides again when its hide
// condition does; both conditions sit on the same object. Every respawn hides it again.
class BaseEffectObject : public Component, public IRespawnListener {
    VOVIV_COMPONENT(BaseEffectObject, Component)
public:
    bool isJustOnce = true;
    std::string SFXShow;
    AudioClip SFXShowClip;
    float shakeIntensity = 0.05f;
    float shakeDuration = 0.4f;
    Ref<BaseEffectObjectEvent> showEvent;
    Ref<BaseEffectObjectEvent> hideEvent;
    bool isShown = false;
    bool isEnabled = true;
    Ref<GameObject> hideEventObject;
    bool hideEventObjectIsShown = false;

    void Fields(Archive& a) override;

    void onPlayerRespawnInThisCheckpoint(CheckPointBase* checkpoint, CharacterBehaviour* player) override;
    void Awake() override;
    void Start() override;
    virtual void Reset();
    void Update() override;
    virtual void Show();
    virtual void Hide();
};
