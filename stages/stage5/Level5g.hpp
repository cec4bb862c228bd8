#pragma once
#include <string>
#include <vector>

#include "gameplay/Level.hpp"
#include "platform/audio/AudioClip.hpp"

class Animator;
class PurgatoryMemory;
class QAVMiniGameCameraController;
class SeaGate;
class TextMesh;

// The memory-gate lane game: the boy holds a fixed x in one of three lanes while gates come
// at him; at each he picks the upper or the lower lane, and a memory shows whether the pick
// was right. Three memories of three gates; a memory with a wrong pick comes again.
class Level5g : public Level {
    VOVIV_COMPONENT(Level5g, Level)
public:
    enum class GameState { Idle = 0, ChoiceStart = 1, Choice = 2, ChoiceEnd = 3, Memorize = 4, Ending = 5 };
    static constexpr float gateInitialPosition = 47;  // the gate's waiting x
    static constexpr float laneHeight = 3.5f;

    std::vector<int> keys{1, 1, -1, -1, 1, -1, 1, -1, 1};  // 1 upper, -1 lower
    std::vector<int> answers = std::vector<int>(9, 0);
    Ref<GameObject> block;
    Ref<GameObject> background;
    Ref<SeaGate> gate;
    Ref<TextMesh> textDebug;
    std::vector<Ref<PurgatoryMemory>> memories;
    std::vector<AudioClip> musicOnces, musics;
    AudioClip sfxHold, sfxEnterCave;
    float idleDuration = 5;
    float gateSpeed = 8;
    int bossCheckPointIndex = 0;
    float idleTimer = 0;
    Ref<Animator> playerAnimator;
    Ref<QAVMiniGameCameraController> gameCamera;
    int lanePosition = 0;
    int memorizeLanePosition = 0;
    Vector2 backgroundPosition;
    GameState gameState = GameState::Idle;
    int memoryIndex = -1;
    int gateIndex = -1;
    bool isPlayerKilled = false;

    void Fields(Archive& a) override;

    void Awake() override;
    void Start() override;
    void Reset() override;
    void FixedUpdate() override;

    void Init();
    void DoStateIdle(int memoryIndex, int gateIndex);
    void ChangeState(int memoryIndex, int gateIndex);
    void DoStateChoiceStart();
    void DoStateChoice();
    void DoStateChoiceEnd();
    void DoStateMemorize();

    static const char* GameStateName(GameState s);

    Routine LoadScene();
    Routine StartAnimationCo();
    Routine DoStateChoiceStartCo();
    Routine DoStateChoiceCo();
    Routine DoStateChoiceEndCo();
    Routine DoStateMemorizeCo();
    Routine SceneEndingCo();

private:
    float GateX() const;
    void PlaceGate(float x);
    // The answer slot of the current gate, or -1 outside the game.
    int Slot() const;
};
