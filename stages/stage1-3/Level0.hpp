#pragma once
#include "gameplay/Level.hpp"

// The intro level: the boy walks but cannot jump, and his first death ends the level with the
// intro cinematic.
class Level0 : public Level {
    VOVIV_COMPONENT(Level0, Level)
public:
    static constexpr const char* kNextScene = "SceneCinematicIntro";

    bool isKilled = false;  // the first death has been seen; never cleared

    void Start() override;
    void Update() override;
    void Fields(Archive& a) override;

private:
    Routine KillCo();
};
