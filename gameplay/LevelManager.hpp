#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Template.hpp"

class CharacterBehaviour;
class CheckPointBase;
class FollowCamera;

// The level-manager base: the player instance, the level's checkpoints and the one reached
// furthest. QAVLevelManager builds the game's level runtime on it.
class LevelManager : public Component {
    VOVIV_COMPONENT(LevelManager, Component)
public:
    using Clock = std::chrono::system_clock;

    static LevelManager* Instance() { return instance_.get(); }

    Template PlayerTemplate;
    Ref<CheckPointBase> DebugSpawn;  // authored; not read
    float IntroFadeDuration = 1;
    float OutroFadeDuration = 1;

    void Fields(Archive& a) override;

    // Claims Instance and creates the player from PlayerTemplate at the origin.
    void Awake() override;
    // Spawns the player at the first checkpoint.
    void Start() override;
    void Update() override {}
    virtual void GotoLevel(const std::string& levelName);
    virtual Routine GotoLevelCo(std::string levelName);
    virtual void KillPlayer();
    virtual Routine KillPlayerCo();
    // Inserts the checkpoint right after the current one.
    virtual void AddCheckPoints(CheckPointBase* chek);

    int currentCheckPointIndex() const { return _currentCheckPointIndex; }
    // The death screen starts a level over from its first checkpoint.
    void currentCheckPointIndex(int index) { _currentCheckPointIndex = index; }
    CheckPointBase* currentCheckPointBase() const;
    int checkPointIndexOf(const CheckPointBase* checkPoint) const;
    Clock::duration RunningTime() const { return Clock::now() - _started; }
    CharacterBehaviour* playerBehaviour() const { return _player.get(); }
    const std::vector<Ref<CheckPointBase>>& checkpoints() const { return _checkpoints; }

protected:
    Ref<CharacterBehaviour> _player;
    std::vector<Ref<CheckPointBase>> _checkpoints;
    int _currentCheckPointIndex = -1;
    Clock::time_point _started;
    int _savedPoints = 0;
    Ref<FollowCamera> _cameraController;

private:
    static inline Ref<LevelManager> instance_;
};
