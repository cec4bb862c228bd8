#pragma once
#include <vector>

#include "gameplay/Level.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Template.hpp"

class CharacterGrim;
class CloudPlatform;
class CutScene;
class GameObject;
class Transform;

// The last level of stage 3: the boy walks on clouds that form ahead of him in the direction he
// faces and disperse behind him, over a lethal drop, past a parallax background, into a
// monumental stretch with its own song; he meets the reaper three times and leaves through a
// warp portal to the stage's end.
class Level3h : public Level {
    VOVIV_COMPONENT(Level3h, Level)
public:
    static constexpr const char* kMemo1 = "level3h1";
    static constexpr const char* kMemo2 = "level3h2";
    static constexpr float kZoom = 8.1f;
    static constexpr float kZoomMonumental = 18;
    static constexpr float kZoomMonumentalTime = 5;
    static constexpr float kCloudY = 1;
    static constexpr float kCloudMinX = -76;
    static constexpr float kCloudMaxX = 132.5f;
    static constexpr float kCloudSpacing = 1.5f;
    static constexpr int kCloudTries = 5;
    static constexpr float kBehindMaybe = 3;   // behind by more: a chance each frame to vanish
    static constexpr float kBehindGone = 6;    // behind by more: vanishes
    static constexpr float kVanishChance = 0.013333334f;  // one in 75 a frame

    Ref<CutScene> cutSceneGrim1;
    Ref<CutScene> cutSceneGrim2;
    Ref<CutScene> cutSceneGrim3;
    Ref<CharacterGrim> grimReaper;
    Ref<GameObject> warpPortal;
    TransformRef containerCloud;
    TransformRef background;
    Template CloudPlatformPrefab;
    std::vector<Ref<CloudPlatform>> clouds;
    Ref<GameObject> songTitle;
    float songTitleDuration = 3;
    Vector3 songTitlePosition;
    float cameraMinX = -94;
    float cameraMaxX = 150;
    float backgroundMinX = -64;
    float backgroundMaxX = 120;
    Vector3 backgroundPosition;
    AudioClip bgm;
    AudioClip ost;
    AudioClip bgmDefault;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level3h>& m) {
        m("SensorStartMonumentalTouched", &Level3h::SensorStartMonumentalTouched)(
            "VovivTurnAreaEnter", &Level3h::VovivTurnAreaEnter)("VovivTurnAreaExit", &Level3h::VovivTurnAreaExit)(
            "SensorCutsceneGrim1Triggered", &Level3h::SensorCutsceneGrim1Triggered)(
            "SensorCutsceneGrim2Triggered", &Level3h::SensorCutsceneGrim2Triggered)(
            "SensorCutsceneGrim3Triggered", &Level3h::SensorCutsceneGrim3Triggered);
    }

    void Awake() override;
    void Start() override;
    void Reset() override;
    void Update() override;

    bool IsNearAnyClouds(float x, float minDistance) const;
    // The background's x for a camera x: the camera's way through the level mapped onto the
    // background's, clamped at both ends.
    float ParallaxX(float cameraX) const;
    // One frame of the cloud walk for a boy at `playerX` facing `facingRight`: the clouds
    // behind him vanish, new ones form ahead.
    void UpdateClouds(float playerX, bool facingRight);

    void SensorStartMonumentalTouched();
    void VovivTurnAreaEnter();
    void VovivTurnAreaExit();
    void SensorCutsceneGrim1Triggered();
    void SensorCutsceneGrim2Triggered();
    void SensorCutsceneGrim3Triggered();

    Routine ShowSongTitleCo();
    Routine CutSceneGrim1Co();
    Routine CutsceneGrim2Co();
    Routine CutSceneGrim3Co();

private:
    Routine PlayAndStopCo(CutScene* cutScene);
};
