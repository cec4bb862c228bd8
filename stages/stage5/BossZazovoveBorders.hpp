#pragma once
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Routine.hpp"

class BossZazovoveBorder;

// The whole fence of the Zazovove arena: sunk below the floor until the fight, raised at once
// or on springs, burst together when the boss falls.
class BossZazovoveBorders : public Component {
    VOVIV_COMPONENT(BossZazovoveBorders, Component)
public:
    static constexpr int kBurst = 99;

    std::vector<Ref<BossZazovoveBorder>> borders;  // collected at creation, in hierarchy order
    AudioClip sfxDestroyed;

    void Fields(Archive& a) override { a("sfxDestroyed", sfxDestroyed); }
    // Only started by name; nothing in the game starts it.
    static void DeclareMessages(MessageBinder<BossZazovoveBorders>& m) {
        m.Routine("UnBuildCo", &BossZazovoveBorders::UnBuildCo);
    }

    void Awake() override;

    // Every piece intact, hidden and sunk deep below the floor.
    void Reset();
    void Build();
    void Build(float duration);
    void UnBuild();
    Routine UnBuildCo();

private:
    static void SetLocalY(GameObject* go, float y);
};
