#pragma once
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

class DeathCircle;

// The start-of-level offer panel of the levels with an advert aid: the level runs a moment,
// then stops behind the panel until the player takes the offer (a rewarded video) or declines.
// Level 1b's aid is seven seconds of invincibility at every respawn; the stage-4 aid makes the
// death circles smaller and slower.
class GameTipsStop : public Component {
    VOVIV_COMPONENT(GameTipsStop, Component)
public:
    static constexpr float kWudiSeconds = 7;
    static constexpr float kStopDelay = 0.2f;

    Ref<GameObject> gabegin;  // the offer panel
    bool isonIe = false;      // the invincibility routine runs
    std::vector<Ref<GameObject>> DeathCriceGa;
    Ref<DeathCircle> DeathCriceScript;  // the level's circle; none in level 1b
    float minfl = 0, maxfl = 0;  // the circle's scales under the aid
    float minf2 = 0, maxf2 = 0;  // its own scales
    Vector3 veaMax;              // the first listed object's own scale

    void Level2bYesInfo();
    void Level2bNoInfo();
    void Level4YesInfo();
    void Level4NoInfo();
    void leveVideo2();
    void VideoLeve4();
    // Seven seconds of invincibility when the level-1b aid is active; a running window starts over.
    void StartWudi();
    void GameStop();
    void StartGame();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<GameTipsStop>& m);

private:
    void ClosePanel();
    void HoldPause();
    void FaceCamera();
    Routine gameWudi();

    bool pauseHeld_ = false;  // the panel holds the pause and the journal off
    bool couldPause_ = true, couldViewData_ = true;
};
