#pragma once
#include <vector>

#include "platform/core/Template.hpp"
#include "platform/render/Animator.hpp"
#include "stages/stage4/Level4.hpp"
#include "stages/stage4/PatternRows.hpp"


// The wires level: after the first token the death circle runs the beat path with the song
// from 0 s; at the path's end the circle parks and wires rush at the boy from the right in
// five lanes on the song's beats (only some rows: the thinning counter `zhanai`), until the
// song reaches 145 s, the finish and the level's memo. Checkpoints of the wires phase are
// song times; the circle phase has none.
class Level4d : public Level4 {
    VOVIV_COMPONENT(Level4d, Level4)
public:
    static constexpr const char* kMemo = "level4d";
    static constexpr int kMaxPathNodes = 100;   // the wires phase's mark must stay past the path
    static constexpr int kWiresPhase = 100;     // `pathIndexOffset` once the wires have begun
    static constexpr float kLookAhead = 2;      // a row is consumed this long before its time
    static constexpr float kMargin = 0.6f;      // wire-free time after a checkpoint
    static constexpr float kWiresEnd = 145;     // song time of the finish
    static constexpr float kHintEnd = 21.7f;    // the lane hint hides after this song time
    static constexpr float kSpawnX = 60;
    static constexpr float kLaneHeight = 5;
    static constexpr float kContainerAhead = 21;  // the lanes' reference, ahead of the boy
    static constexpr float kDropBehind = 20;
    static constexpr int kAlternateUpTo = 90;     // rows after this index: one in three

    int zhanai = 0;
    TransformRef wiresContainer;
    Template wirePrefab;
    std::vector<Ref<Wire>> wires;
    float wireSpeed = 50;
    std::vector<VectorFloatString> wirePatterns;
    std::vector<float> wirePhaseCheckPointTimes;
    std::vector<float> wirePhaseCheckPointGoldfishTimes;
    static constexpr float wirePhaseMusicTimeOffset = 19.2f;
    std::vector<Ref<Animator>> wireBorderAnimators;
    int wirePhaseCheckPointIndex = 0;
    Vector2 wirePosition;

    // The wire timetable: 293 rows, beats ascending from 0 to 202.5.
    static std::vector<VectorFloatString> WireTimetable();

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level4d>& m);
    void Awake() override;
    void Start() override;
    void Reset() override;
    void Update() override;
    void FixedUpdate() override;
    void KillPlayer() override;

    void TokenTouched(FeelingToken* token);
    void DoPhaseDeathCircle();
    Routine DeathCircleMovingCo(int pathIndex);
    void DoPhaseWires(bool isFromPrevPhase);
    Routine DoPhaseWiresCo();
    void CreateWire(const VectorFloatString& pattern);
    bool IsCheckPointGoldfish(float time) const;

    // One spawner frame at song time `t`: consumes the due rows after `lastRow`, spawning those
    // the thinning lets through.
    void ConsumeDueRows(float t, int& lastRow);
    // Makes the last checkpoint time below `t` current; true when it changed.
    bool PassCheckPoints(float t);
    // Places every live segment for song time `musicTime` and recycles those far behind.
    void MoveWires(float musicTime);
    // The scene's path fits the wires phase's mark; false (an error reported) when it is longer.
    bool ValidatePath() const;
    // Returns every live segment to the pool.
    void RecycleWires();

private:
    void SetBorderSpeed(float speed);
    bool hintShown_ = false;
};
