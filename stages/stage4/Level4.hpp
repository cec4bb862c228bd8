#pragma once
#include <string>
#include <vector>

#include "gameplay/Level.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Routine.hpp"
#include "screens/GUIControl.hpp"

class AudioSource;
class DeathCircle;
class FeelingToken;
class GameObject;
class LevelLimitsBox;
class OrbittingFeelings;
class PointObstaclePath;
class TrailRenderer;
class VovivFloating;

// Base of the floating stage's level scripts: the boy floats in two dimensions (or snaps
// between lanes) and dashes, steered only through SetAxis and SetDash; the death circle's path
// is built from the song's beats, and the circle pulses on every beat of the music.
class Level4 : public Level {
    VOVIV_COMPONENT(Level4, Level)
public:
    enum class MovementSnap { None = 0, Vertical = 1, Horizontal = 2 };

    float _axisVertical = 0, _axisHorizontal = 0;
    bool _isDash = false;
    Ref<OrbittingFeelings> feelings;
    std::vector<Ref<FeelingToken>> tokens;
    Ref<GameObject> pinDrop;
    Ref<VovivFloating> voviv;
    Ref<TrailRenderer> playerTrail;
    float charMaxSpeed = 12;
    float charDashSpeed = 21.6f;
    float charSpeed = 12;
    Vector2 speedVector, currentAxisVector, axisVector;
    MovementSnap movementSnap = MovementSnap::None;
    bool isMovementSnapNoneDashEnabled = true;
    int movementSnapLaneId = 0;
    float movementSnapOffset = 0;
    float dashCooldown = 0;
    float dashTimer = 0;
    float dashTimerMarginOfError = 0;
    Ref<LevelLimitsBox> levelBoundsLock, levelBounds;
    AudioClip bgmPreClip, bgmClip, bgmPostClip, sfxLevelEnd, sfxFeelingCoin;
    std::vector<Vector2> pathNodes;  // x: direction code, y: beats
    int pathBPM = 0;
    int pathNumBeat = 0;
    float pathSpeed = 0;
    Ref<DeathCircle> deathCircle;
    Ref<PointObstaclePath> pathPath;
    int prevBeat = -1;
    int pathIndexOffset = 0;
    Vector2 position;
    float speedX = 0;

    void Fields(Archive& a) override;
    void Awake() override;
    void Start() override;
    void Reset() override;
    void Update() override;
    void KillPlayer() override;
    void FixedUpdate() override;
    virtual void DoPlayerCheckpointEffect(bool isGoldfish);

    void SetAxis(float x, float y) {
        _axisHorizontal = x;
        _axisVertical = y;
    }
    void SetDash(bool dash) { _isDash = dash; }
    // Ends the level's path: the boy is carried to `finishPosition`, the feelings slow to a
    // stop, the first one acts and the pin drops.
    void DoFinishAnimation(Vector2 finishPosition);
    // Called by name from the scene once the finish is over.
    void FinishGame();
    static void DeclareMessages(MessageBinder<Level4>& m) { m("FinishGame", &Level4::FinishGame); }

    // Refills the path from `pathNodes`, from the origin; false (and an error logged) when
    // the scene's tempo is not positive, leaving the path at the origin.
    bool BuildPath();
    // One frame of steering; `dashDown` is the dash key going down this frame.
    void Steer(bool dashDown, bool narrative, float dt, float smoothDt);
    // Pulses the circle once whenever the beat number of `musicTime` changes.
    void BeatClock(float musicTime);
    // One physics step of timers and free floating.
    void Step(float dt);

protected:
    // Whether the scene's orbit suits the level: every figure needs its angle (and, in
    // subclasses, its clip). A misfit refuses the scene at load with `why` logged.
    virtual bool FeelingsFit(const OrbittingFeelings& orbit, std::string& why) const;
    Routine DoFinishAnimationCo(Vector2 finishPosition);
    // One step of the circle along its beat path: at `p`, facing `q`, winking as it reaches
    // a new node `n` (remembered in `prevNode`).
    void MoveDeathCircle(Vector2 p, Vector2 q, int n, int& prevNode);
    // The set-up every level's circle phase opens with: the feelings back to the game, the first
    // token gone, the circle at full health with its eye shown, free floating (no dash in a
    // narrative run).
    void EnterDeathCirclePhase();
    // The circle set at node `pathIndex` of its path, which it runs along in `total` seconds:
    // the seconds of the run already behind it there.
    float PlaceDeathCircleAt(int pathIndex, float total);
    void OpenDeathCircleEyes();
    // In a narrative run the boy is carried toward the circle at `p`, at his dash speed.
    void CarryBoyToward(Vector2 p, float dt);
    // The level's song playing now, if any.
    static AudioSource* MusicSource();
    // The control-hint panel shows the keys of `kind`, or hides.
    static void ShowHint(GUIControl::Kind kind);
    static void HideHint();
    // `index` moved on to the last of the checkpoint `times` that the song's time `t` has passed;
    // true, traced with the level's `phase`, when it moved.
    static bool PassCheckPointTimes(const std::vector<float>& times, int& index, float t, const char* phase);

private:
    void LaneStep(float axis, bool narrative);
};
