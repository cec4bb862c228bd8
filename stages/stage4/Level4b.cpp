/*
 * Flies the death circle along a path in time with the song and lets a death resume the flight
 * part-way. The flight begins in DoPhaseDeathCircle, called by the first token or by Reset on a
 * restart, and DeathCircleMovingCo then advances it one fixed step at a time. PassNode moves
 * checkPointIndex on during the flight, and Reset turns that index back into pathIndexOffset, the
 * node from which circle, boy and song all resume. The mover runs under a name so that Reset and
 * KillPlayer can stop it.
 */
#include "stages/stage4/Level4b.hpp"

#include <algorithm>
#include <cmath>

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "screens/QAVGUIManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "hazards/PointObstaclePath.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"
#include "screens/GUIControl.hpp"
#include "stages/set-pieces/SetPieces.hpp"
#include "stages/stage4/DeathCircle.hpp"
#include "stages/stage4/FeelingToken.hpp"
#include "stages/stage4/PathRun.hpp"
#include "state/Globals.hpp"
#include "state/MathUtil.hpp"

REGISTER_COMPONENT(Level4b);

void Level4b::Start() {
    Level4::Start();
    if (pathBPM > 0) dashCooldown = 60.f / pathBPM;  // one beat
    const int last = static_cast<int>(pathNodes.size());
    checkPointIndexes = {0, 16, 28, 52, last};
    checkPointGoldfishIndexes = {4, 10, 22, 33, 41, 45, 58, 63};
    if (Globals::isGoldfishModeRun())
        checkPointIndexes.insert(checkPointIndexes.end(), checkPointGoldfishIndexes.begin(),
                                 checkPointGoldfishIndexes.end());
    // PassNode relies on ascending nodes. The same index means different nodes in the two modes:
    // index 1 is node 16 in a plain run but node 4 in a goldfish run.
    std::sort(checkPointIndexes.begin(), checkPointIndexes.end());
    pathIndexOffset = 0;
    checkPointIndex = 0;
}

void Level4b::Reset() {
    Level4::Reset();
    // A mover left from the last attempt would drive the circle alongside the new one.
    StopCoroutine("DeathCircleMovingCo");
    if (camera) camera->ZoomTo(16.2f, 0, false);
    if (feelings) {
        feelings->offset = 0;
        feelings->StartOrbitting();
    }
    BGMusicManager* music = BGMusicManager::Instance();
    if (music) music->StopMusic(2);
    if (deathCircle) {
        deathCircle->Reset();
        deathCircle->ChangePosition(Vector3{0, 0, 0});
        for (auto& item : deathCircle->items)
            if (item) item->CloseEye();
        if (deathCircle->eyeBall) deathCircle->eyeBall->OpenEye();
    }
    // An empty list gives node 0, and the clamp keeps the index inside the list.
    pathIndexOffset = checkPointIndexes.empty() ? 0 : checkPointIndexes[std::clamp(checkPointIndex, 0, static_cast<int>(checkPointIndexes.size()) - 1)];
    Trace::Event("level4b").Str("phase", "reset").Int("node", pathIndexOffset);
    // Only the start of the path waits for the token. A narrative run falls through and sets off
    // at once, even from node 0.
    if (pathIndexOffset == 0 && !Globals::isNarrativeModeRun()) {
        ShowHint(GUIControl::Kind::MoveDash);
        if (music) music->PlayMusic(bgmPreClip, 1, 0, 2);
        return;  // waits for the first token
    }
    if (player && pathPath && pathIndexOffset < static_cast<int>(pathPath->nodes.size())) {
        Transform& t = player->gameObject()->transform();
        const Vector2 node = pathPath->nodes[pathIndexOffset];
        t.SetPosition(Vector3{node.x, node.y, t.position().z});
    }
    DoPhaseDeathCircle();
}

// Stopping the mover at death keeps the circle from passing further checkpoints or reaching the
// finish while the boy is dead.
void Level4b::KillPlayer() {
    Level4::KillPlayer();
    StopCoroutine("DeathCircleMovingCo");
}

void Level4b::TokenTouched(FeelingToken* token) {
    // Tokens are compared by identity, and only the first in the list starts the flight.
    if (tokens.empty() || token != tokens[0].get()) return;
    HideHint();
    DoPhaseDeathCircle();
}

void Level4b::DoPhaseDeathCircle() {
    EnterDeathCirclePhase();
    if (levelManager && levelBounds) levelManager->ChangeLevelBounds(levelBounds.get(), 0);
    Trace::Event("level4b")
        .Str("phase", "circle")
        .Int("node", pathIndexOffset)
        .Int("beat", path_run::BeatsBefore(pathNodes, pathIndexOffset));
    StartCoroutine("DeathCircleMovingCo", DeathCircleMovingCo(pathIndexOffset));
}

// The scan goes on after a match, so the farthest node reached wins and the index never moves
// back. With nodes 0, 16, 28 and 52 and index 0, n = 30 passes 16 and 28 but not 52: the index
// becomes 2, and one effect plays, for node 28. A second call with 30 returns false.
bool Level4b::PassNode(int n) {
    const int previous = checkPointIndex;
    for (int k = previous + 1; k < static_cast<int>(checkPointIndexes.size()); ++k)
        if (n >= checkPointIndexes[k]) checkPointIndex = k;
    if (checkPointIndex == previous) return false;
    const int node = checkPointIndexes[checkPointIndex];
    const bool isGoldfish = std::find(checkPointGoldfishIndexes.begin(), checkPointGoldfishIndexes.end(), node) !=
                            checkPointGoldfishIndexes.end();
    Trace::Event("path_checkpoint").Int("node", node).Bool("goldfish", isGoldfish);
    DoPlayerCheckpointEffect(isGoldfish);
    return true;
}

Routine Level4b::DeathCircleMovingCo(int pathIndex) {
    // Tempo, speed and distance are divisors further down, so zero or negative values end the
    // routine here.
    if (!deathCircle || !pathPath || pathBPM <= 0 || pathSpeed <= 0 || pathPath->distance <= 0) co_return;
    const auto& nodes = pathPath->nodes;
    const int nodeCount = static_cast<int>(nodes.size());
    const float beat = 60.f / pathBPM;
    const int beatsBefore = path_run::BeatsBefore(pathNodes, pathIndex);
    BGMusicManager* music = BGMusicManager::Instance();
    if (music) music->PlayMusic(bgmClip, 1, pathIndex == 0 ? 0.f : 1.f, 1);
    // The heading needs a following node, so the last node is left out.
    if (pathIndex > 0 && pathIndex < nodeCount - 1) {
        deathCircle->EnableDirection();
        deathCircle->SetDirection(MathUtil::RotationToVector2(nodes[pathIndex], nodes[pathIndex + 1]));
    }
    // The seek follows PlayMusic so that it acts on the song just started. At 120 BPM, 16 beats
    // before the node give 8 seconds.
    if (music && music->music) music->music->SetTime(beat * beatsBefore);
    OpenDeathCircleEyes();
    int prevNode = pathIndex - 1;
    const float total = pathPath->distance / pathSpeed;
    float t = PlaceDeathCircleAt(pathIndex, total);

    co_await WaitForSecondsRealtime{2 * beat};
    if (!deathCircle) co_return;
    OpenDeathCircleEyes();

    while (t < total) {
        const float dt = Time::fixedDeltaTime();
        // The clamp makes the last step land exactly on the path's end and closes the loop.
        t = std::min(t + dt * Globals::Level4Speen, total);
        int n = 0;
        const Vector2 p = pathPath->GetPosition(t / total, n);
        const Vector2 q = pathPath->GetPosition(std::min(t + 0.1f, total) / total);
        PassNode(n);
        if (!deathCircle) co_return;
        MoveDeathCircle(p, q, n, prevNode);
        if (Globals::isNarrativeModeRun() && player) {
            Transform& pt = player->gameObject()->transform();
            const Vector3 at = pt.position();
            Vector2 d = p - Vector2{at.x, at.y};
            // The boy closes in by at most one dash step. With a dash speed of 20 and a step of
            // 0.02 s that is 0.4 units, so a gap of 3 shrinks to 2.6 and a gap of 0.3 closes
            // entirely.
            const float step = charDashSpeed * dt;
            if (d.magnitude() > step) d = d.normalized() * step;
            pt.SetPosition(Vector3{at.x + d.x, at.y + d.y, 0});
        }
        // True on the last segment: with 10 nodes that is segment 8, which joins nodes 8 and 9.
        if (n >= nodeCount - 2) deathCircle->CloseEye();
        co_await WaitForFixedUpdate{};
        if (!deathCircle) co_return;
    }
    if (isPlayerDead) co_return;
    Trace::Event("level4b").Str("phase", "finish");
    DoFinishAnimation(nodes.back());
}
