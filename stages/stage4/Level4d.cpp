/*
 * Runs the death circle's flight and then a phase of wires that come at the boy in five lanes,
 * both timed by the song. pathIndexOffset records the phase: 0 restarts before the flight, while
 * kWiresPhase makes Reset restart the wires at their last checkpoint. DeathCircleMovingCo leads
 * into DoPhaseWires, which anchors the wires to the boy's position and starts DoPhaseWiresCo. That
 * routine creates wires from the timetable, and FixedUpdate moves them by the song's playback time
 * through the shared list.
 */
#include "stages/stage4/Level4d.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "hazards/PointObstaclePath.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/render/Animator.hpp"
#include "screens/GUIControl.hpp"
#include "screens/QAVGUIManager.hpp"
#include "stages/stage4/DeathCircle.hpp"
#include "stages/stage4/FeelingToken.hpp"
#include "stages/stage4/PathRun.hpp"
#include "stages/stage4/Stage4Feelings.hpp"
#include "state/Globals.hpp"

REGISTER_COMPONENT(Level4d);

namespace {

constexpr float kZoom = 16.2f;

// A run of rows with one pattern at evenly spaced beats, `from` to `to` by `step`; a single
// row when `step` is 0.
struct Run {
    // Both ends are included, so the distance between them should be a whole number of steps.
    float from, to, step;
    const char* pattern;
};

Run One(float beat, const char* pattern) { return {beat, beat, 0, pattern}; }

}  // namespace

// The runs are expanded in the order listed, and ConsumeDueRows needs the result in ascending
// time. A run therefore has to start after the last beat of the one before it.
std::vector<VectorFloatString> Level4d::WireTimetable() {
    const Run runs[] = {
        One(0, "xx xx"), One(0.5f, "x x x"), One(2, "x x x"), One(2.5f, " xxx "), One(3, "x x x"),
        One(5, "x x x"), One(5.5f, "xx xx"), One(6, "xxx x"), One(9, "x x x"), One(9.66f, " x x "),
        One(10.33f, "x x x"), One(11, "xx xx"), One(11.66f, "x x x"), One(14, "x x x"), One(14.5f, "xx xx"),
        One(15, "x xxx"), One(17, "x x x"), One(17.5f, "xx xx"), One(18, "x x x"),
        One(21, "x x x"), One(21.66f, "xx xx"), One(22.33f, "x x x"), One(23, " xxx "), One(23.66f, "x x x"),
        One(26, "x x x"), One(26.5f, " x x "), One(27, "x x x"), One(29, "x x x"),
        One(29.5f, "xx xx"), One(30, "x x x"), One(33, "x x x"), One(33.66f, " x x "), One(34.33f, "x x x"),
        One(35, "xx xx"), One(35.66f, "x x x"), One(36.33f, "xx xx"), One(38.5f, "x xxx"),
        One(39, "xx xx"), One(39.5f, "xxx x"), One(41.5f, "xxx x"), One(42, "xx xx"), One(42.5f, "x xxx"),
        {48.5f, 50.5f, 0.5f, "xx xx"}, One(51, "x x x"),
        One(51.66f, "xx xx"), One(52.33f, "x x x"), One(53, "xx xx"), One(54, "x x x"), One(54.33f, " xxx "),
        {60.5f, 62.5f, 0.5f, "x x x"}, One(63, "xx xx"),
        One(63.66f, "x x x"), One(64.33f, "xx xx"), One(65, "x xxx"), One(66, "xx xx"), One(66.33f, "xxx x"),
        One(67, "xx xx"), One(67.67f, "x xxx"), One(68.33f, " xxxx"), One(69, "x xxx"),
        One(69.67f, "xx xx"), One(70.33f, "xxx x"), One(71, "xx xx"), {72.5f, 75, 0.5f, "xx xx"},
        One(75.66f, "xxx x"), One(76.33f, "xx xx"), One(77, "xxx x"),
        One(78, "xx xx"), One(78.33f, "x x x"), {84.5f, 86.5f, 0.5f, "x x x"}, One(87, "x xxx"),
        One(87.66f, "xx xx"), One(88.33f, "xxx x"), One(89, "xx xx"),
        {94.5f, 96, 0.25f, "x xxx"}, {96.5f, 98, 0.25f, "xx xx"}, {98.5f, 100, 0.25f, "xxx x"}, One(100.5f, "xxx  "),
        {100.75f, 102, 0.25f, "xxxx "}, One(102.5f, "xxx  "), {102.75f, 104, 0.25f, "xxx x"},
        {104.5f, 106, 0.25f, "xx xx"},
        {106.5f, 110, 0.25f, "x xxx"}, {110.5f, 114, 0.25f, "xx xx"}, {114.5f, 118, 0.25f, "xxx x"},
        {118.5f, 120, 0.25f, "xx xx"}, {120.5f, 122, 0.25f, "x xxx"}, {122.5f, 124, 0.5f, "xx xx"},
        One(124.5f, "x x x"), One(125, " x x "), {125.5f, 127, 0.5f, "x x x"}, One(127.5f, " x x "),
        One(128, "x x x"), One(128.5f, " x x "), {129, 131, 0.5f, "xx xx"},
        One(131.5f, "x x x"), One(132.16f, " x x "), One(132.83f, "x x x"), One(133.5f, " x x "),
        One(134.16f, "x x x"), {134.75f, 135.75f, 0.5f, "x x x"},
        One(136.5f, " x x "), One(137, "x x x"), {137.5f, 139, 0.5f, " x x "}, One(139.5f, "x x x"),
        One(140, " x x "), {140.5f, 143, 0.5f, "x x x"},
        One(143.5f, " x x "), One(144.16f, "x x x"), One(144.83f, " x x "), One(145.5f, "x x x"),
        One(146.16f, " x x "), {146.75f, 147.75f, 0.5f, " x x "},
        One(148.5f, "x x x"), One(149, " x x "), {149.5f, 151, 0.5f, "x x x"}, One(151.5f, " x x "),
        One(152, "x x x"), {152.5f, 155, 0.5f, " x x "},
        One(155.5f, "x x x"), One(156.16f, " x x "), One(156.83f, "x x x"), One(157.5f, " x x "),
        One(158.16f, "x   x"), One(160.5f, "x x x"), One(161, " xxx "), One(161.5f, "x x x"),
        One(162, " x x "), One(162.66f, "x x x"), One(163.1f, " x x "), One(163.5f, "x x x"), One(164, "xx xx"),
        One(164.5f, "x xxx"), One(165, " x x "), One(165.66f, "x x x"),
        One(166.1f, " x x "), One(166.5f, "x x x"), One(167, "xx xx"), One(167.5f, "xxx x"), One(170.5f, "xx xx"),
        One(174.5f, "xxx x"), One(176.5f, "xxxx "), One(178.5f, "xxx x"),
        One(180.5f, "xx xx"), One(182.5f, "xxx x"), One(184.5f, " x x "), One(186.5f, "x xxx"),
        One(188.5f, "xx xx"), One(190.5f, "xxx x"), One(192.5f, " x x "), One(194.5f, "x xxx"),
        One(196.5f, " xxxx"), One(198.5f, "x xxx"), {200.5f, 202.5f, 0.5f, "xx xx"},
    };
    std::vector<VectorFloatString> rows;
    for (const Run& r : runs) {
        if (r.step <= 0) {
            rows.emplace_back(r.from, r.pattern);
            continue;
        }
        // Rounding keeps the last row when the float quotient falls just short of a whole number.
        // From 48.5 to 50.5 by 0.5 gives 4 + 1 = 5 rows: 48.5, 49, 49.5, 50 and 50.5.
        const int count = static_cast<int>(std::lround((r.to - r.from) / r.step)) + 1;
        // Multiplying from the start, instead of adding the step again and again, keeps long runs
        // from gathering float error.
        for (int k = 0; k < count; ++k) rows.emplace_back(r.from + k * r.step, r.pattern);
    }
    return rows;
}

void Level4d::Fields(Archive& a) {
    Level4::Fields(a);
    a("wiresContainer", wiresContainer)("wirePrefab", wirePrefab)("wireBorderAnimators", wireBorderAnimators);
}

void Level4d::DeclareMessages(MessageBinder<Level4d>& m) {
    m("TokenTouched", &Level4d::TokenTouched);
    m.Routine("DeathCircleMovingCo", &Level4d::DeathCircleMovingCo);
}

// Reset recognises the wires by an offset at or beyond the last node. On a longer path kWiresPhase
// could fall among the ordinary nodes, and a respawn would then match neither phase, so the limit
// is reported as fatal at load.
bool Level4d::ValidatePath() const {
    if (static_cast<int>(pathNodes.size()) <= kMaxPathNodes) return true;
    const std::string message = "Level4d: the path has " + std::to_string(pathNodes.size()) +
                                " steps, at most " + std::to_string(kMaxPathNodes) +
                                " leave the wires phase recognisable at a respawn";
    Debug::LogError(message);
    Engine::Get().ReportFatal(message);
    return false;
}

void Level4d::Awake() {
    Level4::Awake();
    wirePatterns = WireTimetable();
    ValidatePath();
}

void Level4d::Start() {
    Level4::Start();
    // Set here after the base start, so this speed replaces whatever the field held before.
    wireSpeed = 25;
    // Song times in seconds. The first one is the start of the wires, so index 0 already lies well
    // into the song, after the flight.
    wirePhaseCheckPointTimes = {17.4f, 40.8f, 53.8f, 73.8f, 92.4f, 114, 141};
    wirePhaseCheckPointGoldfishTimes = {26.4f, 33.6f, 47.8f, 62.4f, 96, 106.8f, 121.4f, 129.6f};
    if (Globals::isGoldfishModeRun())
        wirePhaseCheckPointTimes.insert(wirePhaseCheckPointTimes.end(), wirePhaseCheckPointGoldfishTimes.begin(),
                                        wirePhaseCheckPointGoldfishTimes.end());
    // Goldfish times fall between the plain ones: index 1 is 40.8 in a plain run but 26.4 in a
    // goldfish run. Index 0 is 17.4 in both.
    std::sort(wirePhaseCheckPointTimes.begin(), wirePhaseCheckPointTimes.end());
    pathIndexOffset = 0;
    // Set here and not in Reset, so that a respawn keeps the checkpoint reached.
    wirePhaseCheckPointIndex = 0;
    if (pathBPM > 0) dashCooldown = 7.5f / pathBPM;
}

void Level4d::Reset() {
    Level4::Reset();
    // Both phase routines are stopped before a phase is chosen, or an old one would go on spawning
    // wires or moving the circle.
    StopCoroutine("DeathCircleMovingCo");
    StopCoroutine("DoPhaseWiresCo");
    if (camera) camera->ZoomTo(kZoom, 0, false);
    stage4_feelings::StartOrbitting(feelings.get());
    if (BGMusicManager* music = BGMusicManager::Instance()) music->StopMusic(2);
    if (deathCircle) {
        deathCircle->Reset();
        deathCircle->ChangePosition(Vector3{0, 0, 0});
        for (auto& item : deathCircle->items)
            if (item) item->CloseEye();
        if (deathCircle->eyeBall) deathCircle->eyeBall->OpenEye();
    }
    RecycleWires();
    const int nodeCount = pathPath ? static_cast<int>(pathPath->nodes.size()) : 1;
    if (pathIndexOffset == 0) {
        // The wires' container and their bounds are parked far from the play area during the
        // flight; DoPhaseWires brings them to the boy.
        if (wiresContainer) wiresContainer->SetPosition(Vector3{-1000, -1000, 0});
        if (levelBoundsLock) levelBoundsLock->transform().SetPosition(Vector3{-1000, -1000, 0});
        // A narrative run has no wait for the token: the flight starts straight from the reset.
        if (Globals::isNarrativeModeRun()) {
            DoPhaseDeathCircle();
        } else {
            ShowHint(GUIControl::Kind::MoveDash);
            if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgmPreClip, 1, 0, 0);
        }
    }
    if (pathIndexOffset >= nodeCount - 1) {
        // The boy has to stand on the last node before DoPhaseWires runs, because that method
        // takes the container, the bounds and the lane centre from his position.
        if (player && pathPath && !pathPath->nodes.empty()) {
            const Vector2 last = pathPath->nodes.back();
            Transform& t = player->transform();
            t.SetPosition(Vector3{last.x, last.y, t.position().z});
        }
        DoPhaseWires(false);
    }
    // KillPlayer sets these animators to 0, so a new attempt has to start them again.
    SetBorderSpeed(1);
}

void Level4d::SetBorderSpeed(float speed) {
    for (auto& a : wireBorderAnimators)
        if (a) a->speed = speed;
}

void Level4d::RecycleWires() {
    for (auto& wire : wires)
        if (wire) ObjectPool::Recycle(wire->gameObject());
    // Emptied so that MoveWires no longer moves objects that now belong to the pool.
    wires.clear();
}

// The first token launches the flight and takes the hint away; another one only sets the circle's
// HP to its maximum.
void Level4d::TokenTouched(FeelingToken* token) {
    if (!token) return;
    if (!tokens.empty() && token == tokens[0].get()) {
        if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgmClip, 1, 0, 1);
        DoPhaseDeathCircle();
        HideHint();
        return;
    }
    if (deathCircle) deathCircle->HP = deathCircle->maxHP;
}

void Level4d::DoPhaseDeathCircle() {
    EnterDeathCirclePhase();
    if (levelManager && levelBounds) levelManager->ChangeLevelBounds(levelBounds.get(), 0);
    // Started under a name so that Reset and KillPlayer can stop it.
    StartCoroutine("DeathCircleMovingCo", DeathCircleMovingCo(pathIndexOffset));
}

Routine Level4d::DeathCircleMovingCo(int pathIndex) {
    // Tempo and speed are divisors below, so neither may be zero.
    if (!pathPath || !deathCircle || pathBPM <= 0 || pathSpeed <= 0) co_return;
    const float beat = 60.f / pathBPM;
    const int beatsBefore = path_run::BeatsBefore(pathNodes, pathIndex);
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgmClip, 1, pathIndex == 0 ? 0.f : 1.f, 1);
    // Sought after PlayMusic so that it acts on the song just started; from node 0 there are no
    // earlier nodes to count.
    if (AudioSource* source = MusicSource()) source->SetTime(beatsBefore * beat);
    Trace::Event("level4_circle").Str("state", "started").Int("node", pathIndex);

    int prevNode = pathIndex - 1;
    const float total = pathPath->distance / pathSpeed;
    float t = PlaceDeathCircleAt(pathIndex, total);
    co_await WaitForSecondsRealtime{2 * beat};
    if (!deathCircle) co_return;
    OpenDeathCircleEyes();

    // The flight records no checkpoints of its own. pathIndexOffset stays 0 until DoPhaseWires
    // changes it, so a death on the way restarts the whole flight.
    while (t < total) {
        const float dt = Time::fixedDeltaTime();
        // Capping t at total keeps the fraction passed to GetPosition at 1 or below and ends the
        // loop exactly on the path's end.
        t = std::min(t + dt * Globals::Level4Speen, total);
        int n = 0;
        const Vector2 p = pathPath->GetPosition(t / total, n);
        // A point 0.1 seconds of travel ahead, capped in the same way; at the very end it
        // coincides with p.
        const Vector2 q = pathPath->GetPosition(std::min(t + 0.1f, total) / total);
        MoveDeathCircle(p, q, n, prevNode);
        CarryBoyToward(p, dt);
        co_await delayFixedUpdate;
        // The circle can disappear during the wait, and the next step would use it.
        if (!deathCircle) co_return;
    }
    // A dead boy must not be taken on to the wires.
    if (isPlayerDead) co_return;
    Trace::Event("level4_circle").Str("state", "finished");
    DoPlayerCheckpointEffect(false);
    DoPhaseWires(true);
}

// Enters the wires either from the flight or after a respawn. From the flight no seek is made and
// the checkpoint index returns to 0. After a respawn the song is sought to the stored checkpoint,
// and the circle, which Reset has moved to the origin, is put back at the path's end. The rest is
// common to both.
void Level4d::DoPhaseWires(bool isFromPrevPhase) {
    stage4_feelings::ToGameMode(feelings.get());
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgmClip, 1, 0, 0);
    if (isFromPrevPhase) {
        wirePhaseCheckPointIndex = 0;
    } else {
        if (AudioSource* source = MusicSource())
            source->SetTime(wirePhaseCheckPointTimes[size_t(wirePhaseCheckPointIndex)]);
        if (deathCircle && pathPath && !pathPath->nodes.empty()) {
            const Vector2 last = pathPath->nodes.back();
            const float z = player ? player->transform().position().z : 0.f;
            deathCircle->ChangePosition(Vector3{last.x, last.y, z});
            deathCircle->HP = 10 * deathCircle->maxHP;
            // Reset has undone the circle's size and place, and no flight precedes a respawn, so
            // both are set directly.
            deathCircle->currentScale = 10;
        }
    }
    // From here on Reset takes the wires branch and no longer waits for the token.
    pathIndexOffset = kWiresPhase;
    if (deathCircle) {
        deathCircle->DisableDirection();
        deathCircle->HP = 10 * deathCircle->maxHP;
        deathCircle->scaleChangeSpeed = 3.5f;
        deathCircle->decayHP = 0;
        if (deathCircle->eyeBall) deathCircle->eyeBall->Hide();
    }
    movementSnapLaneId = 0;
    movementSnap = MovementSnap::None;
    const Vector3 p = player ? player->transform().position() : Vector3{};
    // The boy's height at this moment becomes the centre for the lanes. The container gets the
    // same height, and CreateWire puts lane 2, the middle one, exactly on it.
    movementSnapOffset = p.y;
    if (wiresContainer) wiresContainer->SetPosition(Vector3{p.x + kContainerAhead, p.y, 0});
    if (levelBoundsLock) {
        // The bounds move together with the container so that both cover the same stretch of the
        // level. They are placed before the level manager switches to them.
        levelBoundsLock->transform().SetPosition(Vector3{p.x + kContainerAhead, p.y, 0});
        if (levelManager && camera) levelManager->ChangeLevelBounds(levelBoundsLock.get(), camera->cameraZoom(), 0.5f);
    }
    Trace::Event("level4_wires").Str("state", "started").Int("checkpoint", wirePhaseCheckPointIndex);
    StartCoroutine("DoPhaseWiresCo", DoPhaseWiresCo());
}

// An exact match is enough because the goldfish entries of the checkpoint list are unaltered
// copies of these values.
bool Level4d::IsCheckPointGoldfish(float time) const {
    return std::find(wirePhaseCheckPointGoldfishTimes.begin(), wirePhaseCheckPointGoldfishTimes.end(), time) !=
           wirePhaseCheckPointGoldfishTimes.end();
}

// Takes the rows that have come due, but turns only some of them into wires. A row counts as due
// once it is within kLookAhead of t, and rows up to kMargin after the checkpoint are passed over
// to give the boy a clear start.
void Level4d::ConsumeDueRows(float t, int& lastRow) {
    if (pathBPM <= 0 || wirePhaseCheckPointTimes.empty()) return;
    const float beat = 60.f / pathBPM;
    const float c = wirePhaseCheckPointTimes[size_t(wirePhaseCheckPointIndex)];
    for (int i = lastRow + 1; i < static_cast<int>(wirePatterns.size()); ++i) {
        const float s = wirePatterns[size_t(i)].x * beat + wirePhaseMusicTimeOffset;
        if (s > t + kLookAhead) break;  // the rows are in time order
        // These rows touch neither zhanai nor lastRow, so the thinning below starts with the first
        // row beyond the margin.
        if (!(s > c + kMargin)) continue;
        // zhanai picks the rows that get wires and keeps its value between calls. Up to
        // kAlternateUpTo it goes 0, 1, 0: one row is created and the next dropped. Later it goes
        // 0, 1, 2, 0: one is created and the next two dropped.
        if (zhanai == 0) {
            zhanai = 1;
            CreateWire(wirePatterns[size_t(i)]);
        } else if (lastRow <= kAlternateUpTo) {
            zhanai = 0;
        } else if (++zhanai == 3) {
            zhanai = 0;
        }
        // Dropped rows move lastRow on as well, so that the next call does not count them again.
        lastRow = std::max(lastRow, i);
        Debug::Log(std::to_string(lastRow));
    }
}

bool Level4d::PassCheckPoints(float t) {
    return PassCheckPointTimes(wirePhaseCheckPointTimes, wirePhaseCheckPointIndex, t, "wires");
}

// Feeds wires from the song's playback time until the phase ends or there is no music source.
// lastRow starts at -1 on a respawn too; the margin test in ConsumeDueRows keeps earlier rows out.
Routine Level4d::DoPhaseWiresCo() {
    int lastRow = -1;
    hintShown_ = false;
    // The lane hint belongs to the start of the phase, so a respawn at a later checkpoint does not
    // show it.
    if (wirePhaseCheckPointIndex == 0) {
        ShowHint(GUIControl::Kind::ChangeLaneVer);
        hintShown_ = true;
    }
    while (AudioSource* source = MusicSource()) {
        const float t = source->time();
        // Rows are taken before the checkpoint can move, so this frame still judges them by the
        // old checkpoint's margin. In the other order, a row due now but inside the new margin
        // could be lost.
        ConsumeDueRows(t, lastRow);
        if (PassCheckPoints(MusicSource()->time()))
            DoPlayerCheckpointEffect(IsCheckPointGoldfish(wirePhaseCheckPointTimes[size_t(wirePhaseCheckPointIndex)]));
        // The flag makes this happen once, so a hint shown later by something else is not hidden
        // frame after frame.
        if (hintShown_ && MusicSource()->time() > kHintEnd) {
            HideHint();
            hintShown_ = false;
        }
        if (MusicSource()->time() >= kWiresEnd) {
            // The wires were spawned under this container, so switching it off hides those still
            // in flight.
            if (wiresContainer) wiresContainer->gameObject()->SetActive(false);
            Trace::Event("level4_wires").Str("state", "finished");
            // The finish uses the last node but one, index 8 of 10, and so needs at least two
            // nodes.
            if (pathPath && pathPath->nodes.size() >= 2)
                stage4_feelings::Finish(*this, pathPath->nodes[pathPath->nodes.size() - 2]);
            if (levelManager) levelManager->CollectMemo(kMemo, false);
            co_return;
        }
        co_await NextFrame{};
    }
}

void Level4d::CreateWire(const VectorFloatString& pattern) {
    if (!wirePrefab || pathBPM <= 0) return;
    const float containerY = wiresContainer ? wiresContainer->position().y : 0.f;
    const std::string& y = pattern.y;
    // Positions outside the pattern count as blank, so the outer lanes and a pattern shorter than
    // five characters need no special handling.
    auto blank = [&](int i) { return i < 0 || i >= static_cast<int>(y.size()) || y[size_t(i)] == ' '; };
    for (int i : pattern.Lanes()) {
        GameObject* go = ObjectPool::Spawn(wirePrefab, wiresContainer.get());
        Wire* wire = go ? go->GetComponent<Wire>() : nullptr;
        if (!wire) continue;
        // Lane 0 is the highest: it lies two lane heights above the container, lane 2 level with
        // it and lane 4 two below.
        go->transform().SetPosition(Vector3{kSpawnX, containerY - (i - 2) * kLaneHeight, 0});
        go->SetActive(true);
        // The same sum as in ConsumeDueRows, so a wire moves by the very time that made its row
        // due.
        wire->time = pattern.x * 60.f / pathBPM + wirePhaseMusicTimeOffset;
        // End pieces show only where no wire adjoins, so neighbours read as one block. In "xx xx"
        // lane 0 shows its top, lane 1 its bottom, lane 3 its top and lane 4 its bottom.
        if (wire->topPart) wire->topPart->SetActive(i == 0 || blank(i - 1));
        if (wire->botPart) wire->botPart->SetActive(i == 4 || blank(i + 1));
        wires.push_back(Ref<Wire>(wire));
    }
    AudioSource* source = MusicSource();
    Trace::Event("wire_row").Num("beat", pattern.x).Str("pattern", pattern.y).Num("song", source ? source->time() : 0.f);
}

void Level4d::Update() { Level4::Update(); }

void Level4d::FixedUpdate() {
    Level4::FixedUpdate();
    if (AudioSource* source = MusicSource()) MoveWires(source->time());
}

// Positions follow from the song time and the boy's x, not from the previous position, so neither
// a late frame nor his own movement puts a wire out of step.
void Level4d::MoveWires(float m) {
    if (!player) return;
    const float px = player->transform().position().x;
    // Backwards, so that erasing an entry leaves those still to be visited in place.
    for (int i = static_cast<int>(wires.size()) - 1; i >= 0; --i) {
        Wire* wire = wires[size_t(i)].get();
        if (!wire) {
            wires.erase(wires.begin() + i);
            continue;
        }
        // The added wireSpeed is one second of travel: at speed 25 a wire is 25 units ahead at its
        // own time and level with the boy one second later.
        const float x = px + (wire->time - m) * wireSpeed + wireSpeed;
        if (x < px - kDropBehind) {
            ObjectPool::Recycle(wire->gameObject());
            wires.erase(wires.begin() + i);
            continue;
        }
        Transform& t = wire->transform();
        // The height stays as CreateWire set it, which keeps the wire in its lane.
        wirePosition = Vector2{x, t.position().y};
        t.SetPosition(Vector3{wirePosition.x, wirePosition.y, 0});
    }
}

// Freezes the scene for the death: the circle stops, the borders stand still and the wires
// dissolve. The wires stay in the list until the next Reset recycles them.
void Level4d::KillPlayer() {
    Level4::KillPlayer();
    StopCoroutine("DeathCircleMovingCo");
    SetBorderSpeed(0);
    for (auto& wire : wires)
        if (wire) wire->Dissolve();
}
