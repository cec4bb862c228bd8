/*
 * Runs two phases in turn, falling tears and then a flight of the death circle, with
 * pathIndexOffset telling Reset which one to restart. In the first, DoPhaseTearsCo spawns rows by
 * the song's playback time, and FixedUpdate places the tears in the shared list from that same
 * clock. When the song reaches the end of the tears, the routine switches pathIndexOffset from -1
 * to node 0 and starts DeathCircleMovingCo. The checkpoint indexes are set in Start and not in
 * Reset, so they outlast a death.
 */
#include "stages/stage4/Level4c.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "hazards/PointObstaclePath.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/render/Animator.hpp"
#include "screens/GUIControl.hpp"
#include "screens/QAVGUIManager.hpp"
#include "stages/stage4/DeathCircle.hpp"
#include "stages/stage4/FeelingToken.hpp"
#include "stages/stage4/PathRun.hpp"
#include "stages/stage4/Stage4Feelings.hpp"
#include "state/Globals.hpp"

REGISTER_COMPONENT(Level4c);

namespace {

constexpr float kZoom = 16.2f;

}  // namespace

// Each row is a beat and five characters, one for each column. Rows must stay in ascending beat
// order, because SpawnDueRows stops at the first one that is not yet due.
std::vector<VectorFloatString> Level4c::TearTimetable() {
    return {
        {1, " x x "},    {2, "  xx "},    {4, " x x "},    {6, "x x x"},    {6.5f, " x x "},  {7, "x x x"},
        {7.5f, " x x "}, {8, "x x x"},    {10, "xx   "},   {12.25f, "  x  "}, {14, " x x "},  {14.5f, "x x x"},
        {15, "xx xx"},   {15.5f, "  x  "}, {16, "xx xx"},  {18, "x x x"},   {19.5f, "x   x"},  {20, " x x "},
        {22, "x x x"},   {24, "xx xx"},   {26, "x x  "},   {27.5f, "x   x"}, {28, "xx xx"},    {29.25f, "  x  "},
        {30.25f, " x x "}, {32, "x x x"}, {34, " x x "},   {34.5f, "x x x"}, {35, "xx xx"},    {35.5f, "x x x"},
        {36, " xxx "},   {38, "x x x"},   {40, " xxx "},   {42, "   xx"},   {42.5f, "x xxx"},  {43, "xx xx"},
        {43.5f, "xxx x"}, {44, "xxxx "},  {46, "x   x"},   {47.5f, "x    "}, {47.75f, "xx  x"}, {48, "   xx"},
        {50, "x x x"},   {52, "x   x"},   {54, "x   x"},   {55.5f, "x x x"}, {56, " x x "},    {60, "  xxx"},
        {60.5f, "x  xx"}, {61, "xx  x"},  {61.5f, "xxx  "}, {63.5f, "    x"}, {63.75f, "   x "}, {64, "  x  "},
        {66, " x x "},   {68, "xxx  "},   {68.5f, "xx  x"}, {69, "x  xx"},   {69.5f, "  xxx"},  {71.5f, "x    "},
        {71.75f, " x   "}, {72, "  x  "}, {74, " x x "},   {76, "x x x"},   {76.5f, " x x "},  {77, "x x x"},
        {77.5f, " x x "}, {79.5f, "x   x"}, {79.75f, " x x "}, {80, "x   x"}, {82, "x   x"},   {84, "x x x"},
        {86, " x x "},   {87, "x   x"},   {88, "xxx x"},   {90, "xxxx "},   {91.5f, "xxx x"},  {92, "xx xx"},
        {94, "x xxx"},   {95.5f, "x    "}, {95.75f, "  x  "}, {96, "    x"},
    };
}

void Level4c::Fields(Archive& a) {
    Level4::Fields(a);
    a("tearsContainer", tearsContainer)("tearDropPrefab", tearDropPrefab)("tearSpeed", tearSpeed);
}

void Level4c::DeclareMessages(MessageBinder<Level4c>& m) {
    m("TokenTouched", &Level4c::TokenTouched);
    m.Routine("DeathCircleMovingCo", &Level4c::DeathCircleMovingCo);
}

void Level4c::Awake() {
    Level4::Awake();
    tearPatterns = TearTimetable();
}

void Level4c::Start() {
    Level4::Start();
    // These are song times in seconds. The first entry, 0, stands for the state before the song
    // has started, which DoPhaseTears handles apart from the later ones.
    tearPhaseCheckPointTimes = {0, 22.4f, 46};
    tearPhaseCheckPointGoldfishTimes = {13.6f, 30.4f, 59.2f};
    if (Globals::isGoldfishModeRun())
        tearPhaseCheckPointTimes.insert(tearPhaseCheckPointTimes.end(), tearPhaseCheckPointGoldfishTimes.begin(),
                                        tearPhaseCheckPointGoldfishTimes.end());
    // A goldfish run ends up with 0, 13.6, 22.4, 30.4, 46 and 59.2, so an index is only meaningful
    // together with the list of the current run.
    std::sort(tearPhaseCheckPointTimes.begin(), tearPhaseCheckPointTimes.end());
    // An eighth of a beat: 0.0625 seconds at 120 BPM.
    if (pathBPM > 0) dashCooldown = 7.5f / pathBPM;
    const int nodes = pathPath ? static_cast<int>(pathPath->nodes.size()) : 1;
    // The flight can restart at its first node or at the last but one; with 10 nodes these are 0
    // and 8. The lower bound keeps a path of a single node from giving -1.
    checkPointIndexes = {0, std::max(0, nodes - 2)};
    // Marks the tears phase. Nodes count from 0, so -1 cannot be mistaken for one.
    pathIndexOffset = -1;
    tearPhaseCheckPointIndex = 0;
    checkPointIndex = 0;
}

void Level4c::Reset() {
    Level4::Reset();
    StopCoroutine("DeathCircleMovingCo");
    StopCoroutine("DoPhaseTearsCo");
    // A hide still pending from the last attempt would take away a hint shown by the new one.
    StopCoroutine("HideGUIControlCo");
    if (camera) camera->ZoomTo(kZoom, 0, false);
    stage4_feelings::StartOrbitting(feelings.get());
    if (BGMusicManager* music = BGMusicManager::Instance()) music->StopMusic(2);
    if (deathCircle) {
        deathCircle->Reset();
        deathCircle->ChangePosition(Vector3{0, 0, 0});
    }
    // The old tears carry song times of the last attempt and must be gone before the phase starts
    // again.
    RecycleTears();
    if (pathIndexOffset == -1) {
        DoPhaseTears();
        // This replaces the -1 with a checkpoint node, so later resets of a narrative run go
        // straight to the circle.
        if (Globals::isNarrativeModeRun()) StartCircleAtCheckPoint();
    } else {
        StartCircleAtCheckPoint();
    }
}

void Level4c::StartCircleAtCheckPoint() {
    if (checkPointIndexes.empty()) return;
    // With checkpoints 0 and 8, index 1 puts boy and circle on node 8. The offset is stored before
    // DoPhaseDeathCircle, which passes it to the mover.
    pathIndexOffset = checkPointIndexes[size_t(std::clamp(checkPointIndex, 0, int(checkPointIndexes.size()) - 1))];
    if (player && pathPath && pathIndexOffset < static_cast<int>(pathPath->nodes.size())) {
        const Vector2 node = pathPath->nodes[size_t(pathIndexOffset)];
        Transform& t = player->transform();
        t.SetPosition(Vector3{node.x, node.y, t.position().z});
    }
    DoPhaseDeathCircle();
}

void Level4c::RecycleTears() {
    for (auto& tear : tears)
        if (tear) ObjectPool::Recycle(tear->gameObject());
    // Cleared so that MoveTears no longer touches objects the pool may hand out again.
    tears.clear();
}

// Sets the phase up in one of two ways. Past the first checkpoint the song is already under way,
// so it is sought to the checkpoint's time and the spawner starts at once. At index 0 only the
// waiting music plays, and no tear falls until TokenTouched starts the spawner.
void Level4c::DoPhaseTears() {
    stage4_feelings::ToGameMode(feelings.get());
    BGMusicManager* music = BGMusicManager::Instance();
    if (tearPhaseCheckPointIndex > 0) {
        if (music) music->PlayMusic(bgmClip, 1, 0, 1);
        // Touching this token would start the song and the spawner a second time.
        if (!tokens.empty() && tokens[0]) tokens[0]->Hide();
        // The seek comes after PlayMusic so that it applies to the song and not to the waiting
        // music. In a plain run index 1 resumes at 22.4 seconds.
        if (AudioSource* source = MusicSource())
            source->SetTime(tearPhaseCheckPointTimes[size_t(tearPhaseCheckPointIndex)]);
        if (deathCircle) {
            // The same values TokenTouched gives, so a restart enters the tears with the circle in
            // the state it had after the token.
            deathCircle->HP = 2 * deathCircle->maxHP;
            deathCircle->decayHP = 0;
        }
        StartCoroutine("DoPhaseTearsCo", DoPhaseTearsCo());
    } else {
        if (music) music->PlayMusic(bgmPreClip, 1, 0, 0);
        if (deathCircle) {
            deathCircle->HP = 1.3f * deathCircle->maxHP;
            deathCircle->currentScale = 1.3f * deathCircle->maxScale;
            deathCircle->decayHP = 0;
        }
        ShowHint(GUIControl::Kind::ChangeLaneHor);
    }
    if (levelManager && levelBoundsLock) levelManager->ChangeLevelBounds(levelBoundsLock.get(), 0);
    if (deathCircle && deathCircle->eyeBall) deathCircle->eyeBall->Hide();
    movementSnap = MovementSnap::None;
}

// The first token starts the song and the tears; another one only sets the circle's HP to its
// maximum.
void Level4c::TokenTouched(FeelingToken* token) {
    if (!token) return;
    if (!tokens.empty() && token == tokens[0].get()) {
        if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgmClip, 1, 0, 1);
        if (deathCircle) {
            deathCircle->HP = 2 * deathCircle->maxHP;
            deathCircle->decayHP = 0;
        }
        HideHint();
        StartCoroutine("DoPhaseTearsCo", DoPhaseTearsCo());
        return;
    }
    if (deathCircle) deathCircle->HP = deathCircle->maxHP;
}

// Comparing floats exactly works because the goldfish times were copied unchanged into the
// checkpoint list. A time that was calculated or rounded would not be recognised.
bool Level4c::IsCheckPointGoldfish(float time) const {
    return std::find(tearPhaseCheckPointGoldfishTimes.begin(), tearPhaseCheckPointGoldfishTimes.end(), time) !=
           tearPhaseCheckPointGoldfishTimes.end();
}

// Spawns rows whose time lies after the checkpoint plus its margin and at most kLookAhead beyond
// t. At 120 BPM with checkpoint and song both at 22.4, beat 44 (22 s) is passed over and beat 46
// (23 s) spawns, since 23 is above 22.8 and not above 23.4.
void Level4c::SpawnDueRows(float t, int& lastRow) {
    if (pathBPM <= 0 || tearPhaseCheckPointTimes.empty()) return;
    const float beat = 60.f / pathBPM;
    const float c = tearPhaseCheckPointTimes[size_t(tearPhaseCheckPointIndex)];
    const float margin = IsCheckPointGoldfish(c) ? kMarginGoldfish : kMargin;
    for (int i = lastRow + 1; i < static_cast<int>(tearPatterns.size()); ++i) {
        const float s = tearPatterns[size_t(i)].x * beat;
        if (s > t + kLookAhead) break;  // the rows are in time order
        // Rows passed over here leave lastRow alone. They are looked at again on the next call
        // until a later row spawns and moves lastRow beyond them.
        if (s > c + margin) {
            CreateTear(tearPatterns[size_t(i)]);
            lastRow = std::max(lastRow, i);
        }
    }
}

bool Level4c::PassCheckPoints(float t) {
    return PassCheckPointTimes(tearPhaseCheckPointTimes, tearPhaseCheckPointIndex, t, "tears");
}

// The song's playback time is the clock, so rows stay with the music when frames come late. A run
// starts with lastRow at -1 even after a checkpoint; the margin test in SpawnDueRows keeps the
// earlier rows from spawning again. The loop also ends when there is no music source.
Routine Level4c::DoPhaseTearsCo() {
    int lastRow = -1;
    if (deathCircle) deathCircle->OpenEye();
    while (AudioSource* source = MusicSource()) {
        const float t = source->time();
        SpawnDueRows(t, lastRow);
        if (PassCheckPoints(MusicSource()->time()))
            DoPlayerCheckpointEffect(
                IsCheckPointGoldfish(tearPhaseCheckPointTimes[size_t(tearPhaseCheckPointIndex)]));
        if (t >= kTearsEnd) {
            if (deathCircle) deathCircle->HP = deathCircle->maxHP;
            // Two seconds after 78 the song stands at 80, where the circle's section begins. Until
            // the wait is over pathIndexOffset is still -1, so a Reset during it returns to the
            // tears.
            co_await WaitForSeconds{kInterlude};
            // Must precede DoPhaseDeathCircle, which hands this value to the mover as its start
            // node.
            pathIndexOffset = 0;
            DoPlayerCheckpointEffect(false);
            DoPhaseDeathCircle();
            co_return;
        }
        co_await NextFrame{};
    }
}

void Level4c::CreateTear(const VectorFloatString& pattern) {
    if (!tearDropPrefab || pathBPM <= 0) return;
    for (int i : pattern.Lanes()) {
        // Lanes 0 to 4 land at x = -12, -6, 0, 6 and 12. The height is provisional: MoveTears
        // replaces it on its next pass.
        GameObject* go = ObjectPool::Spawn(tearDropPrefab, tearsContainer.get(),
                                           Vector3{(i - 2) * kColumnWidth, kSpawnHeight, 0});
        TearDrop* tear = go ? go->GetComponent<TearDrop>() : nullptr;
        if (!tear) continue;
        go->SetActive(true);
        // Song time in seconds, the same unit MoveTears receives; beat 46 at 120 BPM gives 23.
        tear->time = pattern.x * 60.f / pathBPM;
        tears.push_back(Ref<TearDrop>(tear));
    }
    AudioSource* source = MusicSource();
    Trace::Event("tear_row").Num("beat", pattern.x).Str("pattern", pattern.y).Num("song", source ? source->time() : 0.f);
}

void Level4c::Update() { Level4::Update(); }

void Level4c::FixedUpdate() {
    Level4::FixedUpdate();
    if (AudioSource* source = MusicSource()) MoveTears(source->time());
}

// Heights are worked out afresh from the song time, never accumulated, so they cannot drift from
// the music. They are relative to the boy, so his own climbing or sinking does not change when a
// tear reaches him.
void Level4c::MoveTears(float m) {
    if (!player || pathBPM <= 0) return;
    const float py = player->transform().position().y;
    // Walking backwards lets an entry be erased without skipping the one after it.
    for (int i = static_cast<int>(tears.size()) - 1; i >= 0; --i) {
        TearDrop* tear = tears[size_t(i)].get();
        if (!tear) {
            tears.erase(tears.begin() + i);
            continue;
        }
        // With speed 19 at 120 BPM a tear is 4.75 - 3 = 1.75 above the boy at its own time and
        // level with him about 0.09 seconds later. One second ahead it is 20.75 above him.
        const float y = py + (tear->time - m) * tearSpeed + tearSpeed * (0.5f * 60.f / pathBPM) - 3;
        if (y < py - kDropBelow) {
            ObjectPool::Recycle(tear->gameObject());
            tears.erase(tears.begin() + i);
            continue;
        }
        Transform& t = tear->transform();
        tearPosition = Vector2{t.position().x, y};
        t.SetPosition(Vector3{tearPosition.x, tearPosition.y, 0});
    }
}

void Level4c::DoPhaseDeathCircle() {
    EnterDeathCirclePhase();
    if (!Globals::isNarrativeModeRun()) {
        ShowHint(GUIControl::Kind::MoveDash);
        StartCoroutine("HideGUIControlCo", HideGUIControlCo());
    }
    if (levelManager && levelBounds && camera)
        levelManager->ChangeLevelBounds(levelBounds.get(), camera->cameraZoom(), 0.5f);
    if (deathCircle) deathCircle->CloseEye();
    StartCoroutine("DeathCircleMovingCo", DeathCircleMovingCo(pathIndexOffset));
}

Routine Level4c::HideGUIControlCo() {
    co_await WaitForSeconds{4};
    HideHint();
}

Routine Level4c::DeathCircleMovingCo(int pathIndex) {
    if (!pathPath || !deathCircle || pathBPM <= 0 || pathSpeed <= 0) co_return;
    const float beat = 60.f / pathBPM;
    const int beatsBefore = path_run::BeatsBefore(pathNodes, pathIndex);
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgmClip, 1, pathIndex == 0 ? 0.f : 1.f, 1);
    // At 120 BPM a node with 16 beats before it resumes the song at 80 + 8 = 88 seconds.
    if (AudioSource* source = MusicSource()) source->SetTime(beatsBefore * beat + kCircleSongTime);
    Trace::Event("level4_circle").Str("state", "started").Int("node", pathIndex);

    const std::vector<Vector2>& nodes = pathPath->nodes;
    const int nodeCount = static_cast<int>(nodes.size());
    int prevNode = pathIndex - 1;
    const float total = pathPath->distance / pathSpeed;
    float t = PlaceDeathCircleAt(pathIndex, total);
    co_await WaitForSecondsRealtime{2 * beat};
    if (!deathCircle) co_return;
    OpenDeathCircleEyes();

    while (t < total) {
        const float dt = Time::fixedDeltaTime();
        t = std::min(t + dt * Globals::Level4Speen, total);
        int n = 0;
        const Vector2 p = pathPath->GetPosition(t / total, n);
        const Vector2 q = pathPath->GetPosition(std::min(t + 0.1f, total) / total);
        const int before = checkPointIndex;
        // Only later checkpoints are tried, so the index never goes back. With 10 nodes, reaching
        // segment 8 selects the second checkpoint, and a death on the last stretch restarts there.
        for (int k = before + 1; k < static_cast<int>(checkPointIndexes.size()); ++k)
            if (n >= checkPointIndexes[size_t(k)]) checkPointIndex = k;
        if (checkPointIndex != before)
            Trace::Event("level4_checkpoint")
                .Str("phase", "circle")
                .Int("index", checkPointIndex)
                .Int("node", checkPointIndexes[size_t(checkPointIndex)]);
        MoveDeathCircle(p, q, n, prevNode);
        CarryBoyToward(p, dt);
        if (n >= nodeCount - 2) deathCircle->CloseEye();
        co_await delayFixedUpdate;
        // The circle may have been destroyed during the wait, so it is tested before the next step
        // uses it.
        if (!deathCircle) co_return;
    }
    if (isPlayerDead) co_return;
    Trace::Event("level4_circle").Str("state", "finished");
    stage4_feelings::Finish(*this, nodes.back());
}

// The tears dissolve but stay in the list; RecycleTears returns them to the pool at the next
// Reset.
void Level4c::KillPlayer() {
    Level4::KillPlayer();
    for (auto& tear : tears)
        if (tear) tear->Dissolve();
    StopCoroutine("DeathCircleMovingCo");
}
