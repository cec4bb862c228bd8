#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gameplay/LevelManager.hpp"
#include "platform/core/Math.hpp"
#include "state/DeathReport.hpp"

class AudioSource;
class CharacterBubbleNarrative;
class GameTipsStop;
class Level;
class LevelLimitsBox;
class Memento;
class Obstacle;
class QAVCameraController;
class QAVCheckPoint;
class QAVGameManager;
class Transform;
class VovivCharacter;
class VovivDeadBody;
class VovivDeadHead;

// The level runtime of a level scene: level start, checkpoints and respawns, the clocks, the
// memento countdown, death and restart, the reality- and narrative-run endings, leaving and
// finishing the level, the hand-over to the next scene, and the level's bounds box.
class QAVLevelManager : public LevelManager {
    VOVIV_COMPONENT(QAVLevelManager, LevelManager)
public:
    static constexpr float MEMENTO_TIMER = 1.5f;

    static QAVLevelManager* InstanceQAV() { return _instanceQAV.get(); }

    std::string scene;
    Ref<GameTipsStop> gametis;
    TransformRef CheckPointsTr;
    Template gaChenckPonts;
    Ref<LevelLimitsBox> levelBounds;
    bool isLevelTransition = false;
    Ref<QAVGameManager> gameManagerQAV;
    Ref<QAVCameraController> cameraQAV;
    Ref<Level> level;
    Ref<VovivCharacter> player;
    Template characterDialogueTemplate;
    Template deadHeadTemplate;
    Template deadBodyTemplate;
    bool isGiveForceToDeadHead = true;
    bool isGiveForceToDeadBody = false;
    Ref<VovivDeadHead> deadHead;
    Ref<VovivDeadBody> deadBody;
    Ref<CharacterBubbleNarrative> bubbleNarrative;
    std::vector<Ref<QAVCheckPoint>> QAVCheckpoints;
    Ref<Memento> mementoProcessing;
    float timerMemento = 0;
    Ref<AudioSource> audioMemento;
    bool isFirstFrameAfterPaused = false;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<QAVLevelManager>& m) {
        m("Restart", &QAVLevelManager::Restart)("AbandonLevel", &QAVLevelManager::AbandonLevel)(
            "GotoMap", &QAVLevelManager::GotoMap)("addResTran", &QAVLevelManager::addResTran);
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    QAVCheckPoint* currentCheckPoint() const;
    void CheckPointGodlfishBossHit(bool withSound);
    void PlayerHitCheckPoint(QAVCheckPoint*) {}
    void AddCheckPoints(CheckPointBase* chek) override;
    // A developer checkpoint at the player (the T key).
    void addResTran();
    void ChangePlayer(const Template& PlayerTemplate, bool isInstantiate);

    // The death of the player on `obstacle`; a second call while he is dead does nothing.
    void KillPlayer(Obstacle* obstacle);
    // The player-bounds clamp's kill side only holds the player inside: nothing to do here.
    void KillPlayer() override {}
    void Restart();
    virtual void RealityRunKilled(Obstacle* obstacle);
    virtual void NarrativeRunKilled();
    virtual void AbandonLevel();
    virtual void FinishLevel();
    void GotoMap();
    void GotoLevel(const std::string& levelName) override;
    void GotoLevel(const std::string& levelName, float duration, bool levelInbetween, bool isForced);
    void GotoLevel(const std::string& levelName, Color faderColor, float duration, bool levelInbetween,
                   bool withBlankLoading, bool isForced);
    Routine GotoLevelCo(std::string levelName, float duration, bool levelInbetween, bool isForced,
                        bool withBlankLoading, Color faderColor);
    using LevelManager::GotoLevelCo;
    Routine GotoMapCo();

    void MementoObtained(Memento* memento);
    void CollectMemo(const std::string& id, bool withGrowl);
    void ChangeLevelBounds(LevelLimitsBox* newLevelBound, float zoom);
    void ChangeLevelBounds(LevelLimitsBox* newLevelBound, float zoom, float animationDuration);

private:
    // The offer panel, the checkpoint holder and the bounds box (tagged "LevelBounds").
    void FindSceneParts();
    void PrepareFirstFrame();
    void Checkpoint_PlayerHit(QAVCheckPoint* checkpoint);
    // Registers every active respawn listener of the scene with `checkpoint`.
    void AddChekNum(CheckPointBase* checkpoint);
    DeathReport ReportOf(Obstacle* obstacle) const;
    void LayTheBody();
    void CancelMemento();
    void TraceMementoCancelled();
    void AddLevelTotals();
    void LeaveTheLevel(float duration, Color faderColor, bool stopMusic);
    Routine NarrativeRunKilledCo();
    Routine RealityRunKilledCo();
    Routine ChangeLevelBoundsCo(Ref<LevelLimitsBox> newLevelBound, float zoom, float animationDuration);

    DeathReport death_;  // the last death, or the level's restart without one

    static inline Ref<QAVLevelManager> _instanceQAV;
};
