#pragma once
#include <vector>

#include "platform/core/Template.hpp"
#include "platform/render/Animator.hpp"
#include "stages/stage4/Level4.hpp"
#include "stages/stage4/PatternRows.hpp"

// The tears level: after the first token the song starts and tears fall in five columns on
// its beats until 78 s; two seconds later the death circle runs the beat path with the song
// at 80 s plus the beats already travelled, and the path's end is the level's finish.
// Checkpoints are song times in the tears phase and path nodes in the circle phase.
class Level4c : public Level4 {
    VOVIV_COMPONENT(Level4c, Level4)
public:
    static constexpr float kTearsEnd = 78;        // song time at which no more rows spawn
    static constexpr float kInterlude = 2;        // between the last rows and the circle
    static constexpr float kCircleSongTime = 80;  // song time of the circle section's start
    static constexpr float kLookAhead = 1;        // a row spawns this long before its time
    static constexpr float kMargin = 0.4f;        // tear-free time after a checkpoint
    static constexpr float kMarginGoldfish = 1.2f;
    static constexpr float kColumnWidth = 6;
    static constexpr float kSpawnHeight = 25;
    static constexpr float kDropBelow = 20;  // a tear this far below the boy is recycled

    TransformRef tearsContainer;
    Template tearDropPrefab;
    std::vector<Ref<TearDrop>> tears;
    float tearSpeed = 19;
    std::vector<int> checkPointIndexes;
    std::vector<VectorFloatString> tearPatterns;
    std::vector<float> tearPhaseCheckPointTimes;
    std::vector<float> tearPhaseCheckPointGoldfishTimes;
    int tearPhaseCheckPointIndex = 0;
    int checkPointIndex = 0;
    Vector2 tearPosition;

    // The tear timetable: 82 rows, beats ascending from 1 to 96.
    static std::vector<VectorFloatString> TearTimetable();

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level4c>& m);
    void Awake() override;
    void Start() override;
    void Reset() override;
    void Update() override;
    void FixedUpdate() override;
    void KillPlayer() override;

    void TokenTouched(FeelingToken* token);
    void DoPhaseTears();
    void DoPhaseDeathCircle();
    Routine DoPhaseTearsCo();
    Routine DeathCircleMovingCo(int pathIndex);
    Routine HideGUIControlCo();
    void CreateTear(const VectorFloatString& pattern);
    bool IsCheckPointGoldfish(float time) const;

    // One spawner frame at song time `t`: spawns the due rows after `lastRow` and moves it on.
    void SpawnDueRows(float t, int& lastRow);
    // Makes the last checkpoint time below `t` current; true when it changed.
    bool PassCheckPoints(float t);
    // Places every live tear for song time `musicTime` and recycles those far below the boy.
    void MoveTears(float musicTime);
    // Returns every live tear to the pool.
    void RecycleTears();

private:
    void StartCircleAtCheckPoint();
};
