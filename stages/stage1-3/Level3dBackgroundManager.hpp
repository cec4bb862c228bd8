#pragma once
#include <vector>

#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"

class GameObject;

// The background objects of the stage-3 boss level, one list per phase: setting a phase shows
// exactly the objects of its list.
class Level3dBackgroundManager : public Component {
    VOVIV_COMPONENT(Level3dBackgroundManager, Component)
public:
    enum class Phase { Bridges = 0, Downhill = 1, Boss = 2, PostBoss = 3, End = 4 };

    std::vector<Ref<GameObject>> backgrounds;
    std::vector<Ref<GameObject>> backgroundPhaseBridges;
    std::vector<Ref<GameObject>> backgroundPhaseDownhill;
    std::vector<Ref<GameObject>> backgroundPhaseBoss;
    std::vector<Ref<GameObject>> backgroundPhasePostBoss;
    std::vector<Ref<GameObject>> backgroundPhaseEnd;

    void Fields(Archive& a) override;
    void Start() override {}
    void Update() override {}
    void SetBackground(Phase phase);
    const std::vector<Ref<GameObject>>& List(Phase phase) const;
};
