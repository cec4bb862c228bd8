#pragma once
#include "gameplay/Level.hpp"
#include "platform/audio/AudioClip.hpp"

class GameObject;
class LevelLimitsBox;

// The sixth level of stage 2: the monumental run. At its sensor the interface slides away, the
// boy loses his jump and his sounds, the stage's song starts under its title, the camera widens
// and the boy slows to a walk until the level ends. The song carries into the next scene.
class Level2f : public Level {
    VOVIV_COMPONENT(Level2f, Level)
public:
    static constexpr float kZoom = 8.1f;
    static constexpr float kZoomMonumental = 16.2f;
    static constexpr float kZoomDuration = 7.95f;
    static constexpr float kSpeedFrom = 8.f;
    static constexpr float kSpeedTo = 3.2f;
    static constexpr int kSlowDownSteps = 60;

    Ref<LevelLimitsBox> levelBound1;
    AudioClip ost;
    AudioClip bgmDefault;
    Ref<GameObject> songTitle;
    float songTitleDuration = 3;
    Vector3 songTitlePosition;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level2f>& m) {
        m("SensorChangeLevelBoundTouched", &Level2f::SensorChangeLevelBoundTouched)(
            "SensorStartMonumentalTouched", &Level2f::SensorStartMonumentalTouched)(
            "VovivTurnAreaEnter", &Level2f::VovivTurnAreaEnter)("VovivTurnAreaExit", &Level2f::VovivTurnAreaExit);
    }

    void Start() override;
    void Reset() override;

    void SensorChangeLevelBoundTouched();
    void SensorStartMonumentalTouched();
    void VovivTurnAreaEnter();
    void VovivTurnAreaExit();

    Routine ShowSongTitleCo();
    Routine SlowDownCo();
};
