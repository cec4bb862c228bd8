#pragma once
#include <vector>

#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/render/Sprite.hpp"

class SpriteRenderer;

// One piece of the Zazovove arena's fence: solid, lethal, and cracked in three looks before it
// bursts. It does nothing by itself; the arena and the boss hit it.
class BossZazovoveBorder : public Component {
    VOVIV_COMPONENT(BossZazovoveBorder, Component)
public:
    static constexpr int kLooks = 3;     // sprites per look family
    static constexpr int kMaxState = 2;  // most cracked; a larger hit bursts the piece

    std::vector<Sprite> sprites;  // entry state + type * 3 is shown; may be empty
    Ref<GameObject> collider;
    Ref<GameObject> obstacle;
    Ref<GameObject> particles;           // dust of a cracked piece still standing
    Ref<GameObject> particlesDestroyed;  // the burst
    Ref<SpriteRenderer> spriteRenderer;  // its object active: the piece stands
    int type = 0;
    int state = 0;

    void Fields(Archive& a) override;
    void Awake() override;

    void Reset();
    // One hit: up to 2 cracks the piece a step further; above 2 bursts it.
    void DestroyBorder(int maxState);
    // Whether the piece stands (its picture shown).
    bool isStanding() const;

private:
    void ShowLook();
};
