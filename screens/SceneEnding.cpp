/*
 * Drives the results scenes that follow a stage or a run. In each scene Awake picks the stage,
 * Start records progress, checks achievements and saves, and a StartCo sequence then plays the
 * music, title, figures and stamp entrance. The sequence ends by setting isReady, which lets
 * Update steer the stamp and accept the press that leaves the scene. StampCo then writes the next
 * scene and fader colour into Globals, where the loader and the following scene find them. In a
 * reality run two of the scenes only record progress and forward at once.
 */
#include "screens/SceneEnding.hpp"

#include <algorithm>
#include <cmath>

#include "edition/HostCallAndroid.hpp"
#include "gameplay/BGMusicManager.hpp"
#include "gameplay/SceneRequest.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Template.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/tween/NamedTween.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/ScreenFader.hpp"
#include "state/AchievementManager.hpp"
#include "state/DateTimeUtils.hpp"
#include "state/DeathNoteData.hpp"
#include "state/Globals.hpp"
#include "state/MathUtil.hpp"
#include "state/ObstacleData.hpp"
#include "state/QAVDataManager.hpp"
#include "state/StageData.hpp"
#include "state/StringUtil.hpp"

REGISTER_COMPONENT(SceneEndingStamp);
REGISTER_COMPONENT(SceneEndingBadge);
REGISTER_COMPONENT(SceneEndingConfetti);
REGISTER_COMPONENT(SceneEnding);
REGISTER_COMPONENT(SceneEndingStoryMode);
REGISTER_COMPONENT(SceneEndingSpeedRunMode);
REGISTER_COMPONENT(SceneEndingRealityRunMode);
REGISTER_COMPONENT(SceneEndingEnding);

namespace {

void SetText(const Ref<TextMesh>& t, const std::string& s) {
    if (t) t->SetText(s);
}

std::string TextOf(const Ref<TextMesh>& t) { return t ? t->text : std::string(); }

void SetActive(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

AchievementManager* Achievements() {
    QAVDataManager* data = QAVDataManager::Instance();
    return data && data->achievementManager ? data->achievementManager.get() : nullptr;
}

void Save() {
    if (QAVDataManager* data = QAVDataManager::Instance()) data->SaveData();
}

// Reads the target and the colour from Globals, so both must be set before the call.
void LoadThroughBlank() {
    SceneRequest{Globals::nextSceneName, "SceneLoadingBlank", Globals::lastFaderColor}.Send();
}

// Halves to even, as the counters round.
long RoundHalfEven(double v) { return static_cast<long>(std::nearbyint(v)); }

}  // namespace

// ---- stamp, badge, confetti ----

void SceneEndingStamp::Fields(Archive& a) { a("animator", animator); }

void SceneEndingStamp::Stamp() { StartCoroutine("StampCo", StampCo()); }

// The flag is raised for a tenth of a second and lowered again, so that the next Stamp can raise
// it anew.
Routine SceneEndingStamp::StampCo() {
    if (animator) animator->SetBool("stamp", true);
    co_await WaitForSeconds{0.1f};
    if (animator) animator->SetBool("stamp", false);
}

void SceneEndingBadge::Fields(Archive& a) { a("icon", icon); }

void SceneEndingConfetti::Fields(Archive& a) {
    a("particleRain", particleRain)("particleBurstLeft", particleBurstLeft)("particleBurstRight", particleBurstRight);
}

void SceneEndingConfetti::Start() {
    SetActive(particleRain, false);
    SetActive(particleBurstLeft, false);
    SetActive(particleBurstRight, false);
}

void SceneEndingConfetti::Show() { SetActive(particleRain, true); }

// Stopping the coroutine drops its delayed switch-off, which the lines above have already done.
void SceneEndingConfetti::Hide() {
    SetActive(particleRain, false);
    SetActive(particleBurstLeft, false);
    SetActive(particleBurstRight, false);
    StopCoroutine("BurstCo");
}

void SceneEndingConfetti::Burst() { StartCoroutine("BurstCo", BurstCo()); }

// The side bursts run for 1.5 s and are then switched off; the rain is left to Show and Hide.
Routine SceneEndingConfetti::BurstCo() {
    SetActive(particleBurstLeft, true);
    SetActive(particleBurstRight, true);
    co_await WaitForSeconds{1.5f};
    SetActive(particleBurstLeft, false);
    SetActive(particleBurstRight, false);
}

// ---- the base ----

void SceneEnding::Fields(Archive& a) {
    a("nextSceneName", nextSceneName)("nextSceneFaderColor", nextSceneFaderColor)("screenFader", screenFader)(
        "animation", animation)("resultTitle", resultTitle)("snapshots", snapshots)("badge", badge)("stamp", stamp)(
        "stampAnchor", stampAnchor)("stampApprove", stampApprove)("stampReject", stampReject)(
        "stampAreaTopLeft", stampAreaTopLeft)("stampAreaBottomRight", stampAreaBottomRight)("textTitle", textTitle)(
        "textLocation", textLocation)("bgmAudio", bgmAudio)("sfxFanfare", sfxFanfare)("sfxConfetti1", sfxConfetti1)(
        "sfxConfetti2", sfxConfetti2)("sfxStamp", sfxStamp)("debugStageIndex", debugStageIndex);
}

// A negative stage index counts as 0. An index past the list, or a missing data manager, leaves
// stage empty, which is why later code tests it before use.
void SceneEnding::Awake() {
    stageIndex = std::max(Globals::currentStageIndex, 0);
    if (QAVDataManager* data = QAVDataManager::Instance()) stages = data->stages;
    if (stageIndex < StageCount()) stage = stages[stageIndex];
}

void SceneEnding::Start() {
    if (animation) animation->gameObject()->SetActive(false);
    SetActive(resultTitle, false);
    // Starts from the colour the previous scene left in Globals, so the cover carries over from
    // one scene to the next.
    if (screenFader) screenFader->FadeOut(0.5f, Globals::lastFaderColor);
    std::vector<std::string> shots;
    if (stage)
        for (auto& level : stage->levels)
            if (level && !level->snapshot.empty()) shots.push_back(level->snapshot);
    for (size_t i = 0; i < snapshots.size(); ++i) {
        if (!snapshots[i]) continue;
        if (!shots.empty()) {
            // Draws without replacement: the chosen entry is erased, so each level's snapshot is
            // used at most once. With two snapshots and three frames, the third frame is switched
            // off.
            const int k = Random::Range(0, static_cast<int>(shots.size()));
            snapshots[i]->sprite = Sprite::Find(shots[k]);
            shots.erase(shots.begin() + k);
        } else {
            snapshots[i]->gameObject()->SetActive(false);
        }
    }
}

// A narrative run earns nothing from these checks. Overrides call this first and add their own
// checks after it, which this return does not skip.
void SceneEnding::CheckAchievements() {
    if (Globals::isNarrativeModeRun()) return;
    if (AchievementManager* m = Achievements()) {
        m->CheckUnlockMementosAllStages();
        m->CheckUnlockObstaclesAllStages();
        m->CheckDeathAllStages();
        m->CheckBeatTheGame();
    }
}

// Unlocks the stage after the current one. On the last stage there is nothing to unlock: with four
// stages, index 3 fails 3 < 3.
void SceneEnding::UpdateDataBase() {
    if (stageIndex < StageCount() - 1 && stages[stageIndex + 1]) stages[stageIndex + 1]->isUnlocked = true;
}

// Empty default; the derived scenes supply their own sequence and start it from their Start.
Routine SceneEnding::StartCo() { co_return; }

// The values hold until the next call, so releasing an arrow has to be reported as 0 or the stamp
// keeps moving.
void SceneEnding::SetAxis(float x, float y) {
    axisX = x;
    axisY = y;
}

void SceneEnding::OnClickOK() {
    if (!isReady) return;
    // Cleared before the stamp starts, so a second tap cannot begin another departure.
    isReady = false;
    Stamp(true);
}

void SceneEnding::BtnYes() { OnClickOK(); }

// Does two separate jobs: it moves the stamp while the scene is ready, and turns it towards its
// anchor on each frame, including while tweens carry it in or out.
void SceneEnding::Update() {
    if (isReady && stamp && !HostCallAndroid::ExitAsked()) {
        if (Input::GetKeyDown(KeyCode::Space)) {
            // From the next frame on the stamp is no longer steered, so it rests where it was
            // pressed when StampCo places the mark.
            isReady = false;
            Stamp(true);
        }
        Transform& t = stamp->transform();
        position = t.localPosition;
        // touch first; the keys and the stick when no arrow is held
        const float ax = axisX != 0 ? axisX : Input::GetAxis("Horizontal");
        const float ay = axisY != 0 ? axisY : Input::GetAxis("Vertical");
        const float dt = Time::deltaTime();
        // Speed times frame time keeps the pace independent of the frame rate, and the clamp holds
        // the stamp inside its area.
        const float x = std::clamp(position.x + ax * kStampSpeedX * dt, stampAreaTopLeft.x, stampAreaBottomRight.x);
        // The bounds swap corners here because the top edge has the larger y, and std::clamp needs
        // the lower bound first.
        const float y = std::clamp(position.y + ay * kStampSpeedY * dt, stampAreaBottomRight.y, stampAreaTopLeft.y);
        t.localPosition = Vector3(x, y, position.z);
    }
    if (stamp && stampAnchor) {
        const Vector3 from = stamp->transform().position(), to = stampAnchor->transform().position();
        stamp->transform().SetEulerAngles(Vector3(0, 0, MathUtil::RotationTo(from.x, from.y, to.x, to.y)));
    }
}

void SceneEnding::Stamp(bool isApproved) {
    StartCoroutine("StampCo", StampCo(isApproved));
    if (SoundManager* s = SoundManager::Instance()) s->Play("sfx_stamp_ending");
}

// Presses the stamp, waits 0.15 s for it to come down, then leaves the mark. A rejection adds a
// mark and makes the scene ready again; an approval moves the stamp away, advances the stage,
// fades and loads the next scene.
Routine SceneEnding::StampCo(bool isApproved) {
    Trace::Event("stamp").Str("scene", SceneManager::ActiveSceneName()).Bool("approved", isApproved);
    if (stamp) stamp->Stamp();
    co_await WaitForSeconds{0.15f};
    if (!isApproved) {
        if (stampReject && stamp) {
            // Each rejection instantiates a fresh mark, so several can lie on the page, while the
            // approval below moves its single existing one.
            if (GameObject* mark = Instantiate(stampReject.get())) mark->transform().SetPosition(stamp->transform().position());
        }
        co_await WaitForSeconds{0.2f};
        isReady = true;
        co_return;
    }
    if (stampApprove && stamp) stampApprove->transform().SetPosition(stamp->transform().position());
    co_await WaitForSeconds{0.15f};
    if (stamp) NamedTween::MoveTo(stamp->gameObject(), {{"x", -0.94f}, {"y", -7.79f}, {"time", 0.7f}});
    // Slightly longer than the 0.7 s slide, so the stamp is gone before the fade begins.
    co_await WaitForSeconds{0.8f};
    // Advances only if a next stage exists: with four stages, index 2 moves on to 3 and index 3
    // stays.
    if (stageIndex + 1 <= StageCount() - 1) Globals::currentStageIndex += 1;
    Globals::nextSceneName = nextSceneName;
    Globals::lastFaderColor = nextSceneFaderColor;
    if (screenFader) screenFader->FadeIn(0.5f, nextSceneFaderColor);
    // Matches the fade's length, so the screen is covered when loading starts.
    co_await WaitForSeconds{0.5f};
    LoadThroughBlank();
}

void SceneEnding::PlaySfx(const AudioClip& clip) {
    if (!clip) return;
    if (SoundManager* s = SoundManager::Instance()) s->Play(clip);
}

// The heading is enlarged before it is activated, so it first appears at 1.5 times its size and
// then snaps down to 1 with the stamp sound.
void SceneEnding::HeadingPop(GameObject* heading) {
    if (!heading) return;
    heading->transform().localScale = Vector3(1.5f, 1.5f, 0);
    heading->SetActive(true);
    NamedTween::ScaleTo(heading, {{"x", 1.f}, {"y", 1.f}, {"time", 0.05f}, {"easetype", std::string("easeInQuad")},
                                  {"ignoretimescale", true}});
    PlaySfx(sfxStamp);
}

void SceneEnding::ShowAnimation() {
    if (animation) animation->gameObject()->SetActive(true);
}

// Brings the stamp into view. It comes before Ready in each sequence because Update takes over the
// stamp's position once isReady is set.
Routine SceneEnding::StampIn() {
    if (stamp) NamedTween::MoveTo(stamp->gameObject(), {{"y", -1.3f}, {"time", 0.6f}});
    co_await WaitForSeconds{0.5f};
}

Routine SceneEnding::Ready() {
    isReady = true;
    co_await NextFrame{};
}

// Turns on the icon that LayOutBadges left off and marks the achievement as claimed, so later
// layouts show it at once and the sequences do not pop it again.
Routine SceneEnding::BadgePop(SceneEndingBadge& b, AudioClip sound) {
    SetActive(b.icon, true);
    b.transform().localScale = Vector3(1.5f, 1.5f, 1);
    NamedTween::ScaleTo(b.gameObject(), {{"time", 0.1f}, {"scale", Vector3(1, 1, 1)}});
    if (b.achievement) b.achievement->isClaimed = true;
    PlaySfx(sound);
    co_await WaitForSeconds{0.3f};
}

// Counts both figures up over n fixed steps. With 10 deaths and n = 40, step 2 gives 0.5, shown as
// 0, step 6 gives 1.5, shown as 2, and step 40 gives 10. The text parameters are references used
// across the waits, so callers must pass objects that outlive the coroutine, such as members.
Routine SceneEnding::Counting(int n, double deaths, float time, const Ref<TextMesh>& textDeath,
                              const Ref<TextMesh>& textTimer) {
    for (int i = 1; i <= n; ++i) {
        SetText(textDeath, std::to_string(RoundHalfEven(deaths * i / n)));
        // The last step uses the time itself, so scaling cannot leave a rounding error in the
        // final figure.
        SetText(textTimer, DateTimeUtils::TimeSpanToString(i == n ? time : time * i / n, true, false));
        co_await WaitForFixedUpdate{};
    }
}

void SceneEnding::SetTitleAndPlace() {
    if (!stage) return;
    SetText(textTitle, "\"" + stage->name() + "\"");
    SetText(textLocation, stage->location());
}

// Clones the badge template once per achievement of the given type and sets the copies in a zigzag
// row. With drop 0.5, the first sits at the origin, the second 1.3 to the right and 0.5 lower, and
// the third 2.6 to the right at the original height. The template itself is switched off at the
// end.
void SceneEnding::LayOutBadges(int type, float drop, std::vector<Ref<SceneEndingBadge>>& out) {
    if (!badge || !stage) return;
    Transform* parent = badge->transform().parent();
    const Vector3 origin = badge->transform().localPosition;
    for (auto& a : stage->achievements) {
        if (!a || static_cast<int>(a->achievementType) != type) continue;
        GameObject* copy = Instantiate(badge->gameObject(), parent);
        if (!copy) continue;
        copy->SetActive(true);
        auto* b = copy->GetComponent<SceneEndingBadge>();
        if (!b) continue;
        b->achievement = a;
        if (b->icon) {
            if (auto* r = b->icon->GetComponent<SpriteRenderer>()) r->sprite = Sprite::Find(a->icon);
            // A badge unlocked but not yet claimed stays dark here, and BadgePop lights it during
            // the sequence.
            b->icon->SetActive(a->isUnlocked && a->isClaimed);
        }
        out.push_back(Ref<SceneEndingBadge>(b));
        // Counted after the push, so n includes this badge and (n - 1) is its place in the row
        // from 0.
        const int n = static_cast<int>(out.size());
        b->transform().localPosition =
            Vector3(origin.x + (n - 1) * 1.3f, (n - 1) % 2 == 1 ? origin.y - drop : origin.y, 0);
    }
    badge->gameObject()->SetActive(false);
}

void SceneEnding::TraceResults(const std::string& kind, const std::string& deaths, const std::string& time) {
    Trace::Event("results").Str("kind", kind).Int("stage", stageIndex).Str("deaths", deaths).Str("time", time);
}

// ---- story results ----

void SceneEndingStoryMode::Fields(Archive& a) {
    SceneEnding::Fields(a);
    a("textDeath", textDeath)("textTimer", textTimer)("sfxAchievements", sfxAchievements);
}

// In a reality run this scene is only a junction: it moves on to the first level of the next
// stage. The member stageIndex keeps the finished stage, so Start still unlocks the right one.
void SceneEndingStoryMode::Awake() {
    SceneEnding::Awake();
    if (!Globals::isRealityRunMode()) return;
    forwarded = true;
    // Capped at the last stage. With no stages the result is -1, which the range test below
    // catches, leaving the scene name empty.
    Globals::currentStageIndex = std::min(stageIndex + 1, StageCount() - 1);
    std::string first;
    if (Globals::currentStageIndex >= 0 && Globals::currentStageIndex < StageCount()) {
        const auto& next = stages[Globals::currentStageIndex];
        if (next && !next->levels.empty() && next->levels.front()) first = next->levels.front()->sceneName;
    }
    Globals::nextSceneName = Globals::GetSceneMapping(first);
    Globals::lastFaderColor = Color::black();
    LoadThroughBlank();
}

void SceneEndingStoryMode::Start() {
    SceneEnding::Start();
    const bool narrative = Globals::isNarrativeModeRun();
    SetText(textDeath, narrative ? "N/A" : "0");
    SetText(textTimer, narrative ? "--:--.---" : "00:00.000");
    SetTitleAndPlace();
    // Progress and achievements are settled before Save, so that the save holds both.
    UpdateDataBase();
    CheckAchievements();
    Save();
    // a pass-through keeps its progress steps but shows nothing
    if (forwarded) return;
    LayOutBadges(static_cast<int>(AchievementData::Type::Stage), 0.5f, badges);
    // LayOutBadges returns early without a stage and then leaves the template on, so it is
    // switched off here as well.
    if (badge) badge->gameObject()->SetActive(false);
    StartCoroutine("StartCo", StartCo());
}

void SceneEndingStoryMode::CheckAchievements() { SceneEnding::CheckAchievements(); }
void SceneEndingStoryMode::UpdateDataBase() { SceneEnding::UpdateDataBase(); }
void SceneEndingStoryMode::Update() { SceneEnding::Update(); }

// Plays fanfare, page, title, counters and new badges in turn, and hands over control last.
Routine SceneEndingStoryMode::StartCo() {
    co_await WaitForSeconds{0.5f};
    // Stage indexes 1 and 2 start no music from here.
    if (stageIndex != 1 && stageIndex != 2)
        if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(sfxFanfare, bgmAudio, 1, 0, 2);
    ShowAnimation();
    co_await WaitForSeconds{0.7f};
    HeadingPop(resultTitle.get());
    // A narrative run skips the count, so the placeholders written in Start remain.
    if (!Globals::isNarrativeModeRun() && stage)
        co_await Counting(40, stage->GetTotalDeaths(), stage->GetTotalPlayTime(), textDeath, textTimer);
    TraceResults("story", TextOf(textDeath), TextOf(textTimer));
    int popped = 0;
    for (auto& b : badges) {
        // Pops only badges that are unlocked and not yet claimed; the others already have their
        // final look from LayOutBadges.
        if (!b || !b->achievement || !b->achievement->isUnlocked || b->achievement->isClaimed) continue;
        // the fourth and later badges repeat the third sound; a shorter list plays none past its end
        const size_t k = static_cast<size_t>(std::min(popped, 2));
        AudioClip sound;
        if (k < sfxAchievements.size()) sound = sfxAchievements[k];
        co_await BadgePop(*b, sound);
        ++popped;
    }
    co_await StampIn();
    co_await Ready();
}

// ---- speed-run results ----

void SceneEndingSpeedRunMode::Fields(Archive& a) {
    SceneEnding::Fields(a);
    a("confetti", confetti)("textDeath", textDeath)("textTimer", textTimer)("textPrevTimer", textPrevTimer)(
        "stampNewRecord", stampNewRecord)("sfxAchievements", sfxAchievements)("sfxNewRecord", sfxNewRecord);
}

void SceneEndingSpeedRunMode::Awake() {
    SceneEnding::Awake();
    // Must be read before Start calls UpdateDataBase, which may store this run's time in the same
    // field. IsNewRecord compares the two later.
    prevBestTimer = stage ? stage->speedRunTime : 0;
    SetText(textDeath, "0");
    SetText(textTimer, "00:00.000");
    // A previous time of about zero means no record yet, and the authored text is left in place.
    if (prevBestTimer > MathUtil::kFloatEpsilon) SetText(textPrevTimer, DateTimeUtils::TimeSpanToString(prevBestTimer, true, false));
    SetActive(stampNewRecord, false);
}

void SceneEndingSpeedRunMode::Start() {
    SceneEnding::Start();
    SetTitleAndPlace();
    UpdateDataBase();
    CheckAchievements();
    Save();
    LayOutBadges(static_cast<int>(AchievementData::Type::StageSpeedrun), 1.0f, badges);
    if (badge) badge->gameObject()->SetActive(false);
    StartCoroutine("StartCo", StartCo());
}

void SceneEndingSpeedRunMode::UpdateDataBase() {
    SceneEnding::UpdateDataBase();
    // the deaths of this run, not the lives left
    if (stage) stage->CompareAndSetBestSpeedrunTime(Globals::gameTimer, static_cast<uint32_t>(std::max(Globals::runNumDeaths, 0)));
}

// Runs after UpdateDataBase in Start, so the speed-run check sees this run's time if it was stored
// as the best.
void SceneEndingSpeedRunMode::CheckAchievements() {
    SceneEnding::CheckAchievements();
    if (AchievementManager* m = Achievements()) m->CheckSpeedrunTimeAllStages();
}

void SceneEndingSpeedRunMode::Update() { SceneEnding::Update(); }

// True for a first finish, or when the stored time has dropped below the one read in Awake: 80 s
// before and 75 s now is a record, while an unchanged 80 s is not.
bool SceneEndingSpeedRunMode::IsNewRecord() const {
    return prevBestTimer < MathUtil::kFloatEpsilon || (stage && prevBestTimer > stage->speedRunTime);
}

Routine SceneEndingSpeedRunMode::StartCo() {
    co_await WaitForSeconds{0.5f};
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(sfxFanfare, bgmAudio, 1, 3, 3);
    ShowAnimation();
    if (confetti) confetti->Show();
    PlaySfx(sfxConfetti1);
    if (confetti) confetti->Burst();
    PlaySfx(sfxConfetti2);
    co_await WaitForSeconds{4.5f};
    HeadingPop(resultTitle.get());
    // Counts this run's own deaths and time, where the story results use the stage's totals.
    co_await Counting(60, std::max(Globals::runNumDeaths, 0), Globals::gameTimer, textDeath, textTimer);
    co_await WaitForSeconds{0.5f};
    const bool record = IsNewRecord();
    // IsNewRecord is also true without a stage, when the previous time is 0, so the stage is
    // tested before it is read.
    if (record && stage) {
        SetText(textPrevTimer, DateTimeUtils::TimeSpanToString(stage->speedRunTime, true, false));
        SetActive(stampNewRecord, true);
        PlaySfx(sfxNewRecord);
        if (confetti) confetti->Burst();
        PlaySfx(sfxConfetti2);
    }
    Trace::Event("results").Str("kind", "speedrun").Int("stage", stageIndex).Str("deaths", TextOf(textDeath))
        .Str("time", TextOf(textTimer)).Str("best", TextOf(textPrevTimer)).Bool("newRecord", record);
    if (record) co_await WaitForSeconds{1};
    for (size_t i = 0; i < badges.size(); ++i) {
        auto& b = badges[i];
        if (!b || !b->achievement || !b->achievement->isUnlocked || b->achievement->isClaimed) continue;
        AudioClip sound;
        // The sound follows the badge's place in the row, not the number popped so far: if the
        // first badge is already claimed, the second still plays sound 1.
        if (i < sfxAchievements.size()) sound = sfxAchievements[i];
        co_await BadgePop(*b, sound);
    }
    co_await StampIn();
    co_await Ready();
}

// ---- certificates ----

void Certificate::Fields(Archive& a) {
    a("textBornDate", textBornDate)("textDeadDate", textDeadDate)("textDeathBy", textDeathBy)(
        "textDeathLocation", textDeathLocation)("textNote", textNote)("snap", snap);
}

// Fills the certificate from what is known: a missing obstacle or level reads N/A, while the note
// and the picture keep their authored state when there is nothing to put there. The dates are
// taken at the time of the call.
void Certificate::Fill(const ObstacleData* obstacle, const LevelData* level) const {
    SetText(textBornDate, DateTimeUtils::GetVovivBornDateString());
    SetText(textDeadDate, DateTimeUtils::GetTodayDateString());
    SetText(textDeathBy, obstacle ? obstacle->name() : "N/A");
    SetText(textDeathLocation, level ? level->location() : "N/A");
    if (level && level->deathNote) SetText(textNote, StringUtil::WrapText(level->deathNote->note(), 40));
    if (level && !level->snapshot.empty() && snap) snap->sprite = Sprite::Find(level->snapshot);
}

void SceneEndingRealityRunMode::Fields(Archive& a) {
    SceneEnding::Fields(a);
    a("confetti", confetti)("sfxFanfareSuccess", sfxFanfareSuccess)("stampNewRecord", stampNewRecord)(
        "resultTitleSuccess", resultTitleSuccess);
    // The certificate's fields go into the same archive as the scene's own, so its keys must not
    // clash with theirs.
    certificate.Fields(a);
}

// The obstacle and level recorded by the run come first, with the data manager's completed-game
// entries as fallback for the certificate.
void SceneEndingRealityRunMode::Awake() {
    SceneEnding::Awake();
    QAVDataManager* data = QAVDataManager::Instance();
    std::shared_ptr<ObstacleData> obstacle = Globals::realityRun_obstacle;
    if (!obstacle && data) obstacle = data->obstacleCompleted;
    std::shared_ptr<LevelData> level = Globals::realityRun_level;
    if (!level && data) level = data->levelCompleted;
    // Tests the run's own record and not the local obstacle, which the fallback may have filled
    // even though nothing stopped the player.
    isSuccessful = !Globals::realityRun_obstacle;
    certificate.Fill(obstacle.get(), level.get());
    // Replaces the authored target; StampCo uses it when the player stamps.
    if (isSuccessful) nextSceneName = "SceneAllGameEnding";
}

void SceneEndingRealityRunMode::Start() {
    SceneEnding::Start();
    // Both titles start hidden, and StartCo later pops the one that fits the outcome.
    SetActive(resultTitle, false);
    SetActive(resultTitleSuccess, false);
    UpdateDataBase();
    CheckAchievements();
    Save();
    StartCoroutine("StartCo", StartCo());
}

void SceneEndingRealityRunMode::UpdateDataBase() { SceneEnding::UpdateDataBase(); }

void SceneEndingRealityRunMode::CheckAchievements() {
    SceneEnding::CheckAchievements();
    // Only a run that ended without an obstacle unlocks this one.
    if (isSuccessful)
        if (AchievementManager* m = Achievements()) m->UnlockRealityRun();
}

void SceneEndingRealityRunMode::Update() { SceneEnding::Update(); }

// The outcome chooses the music, the title and whether confetti plays. The burst comes 0.3 s after
// the title, and a further second passes before the stamp slides in.
Routine SceneEndingRealityRunMode::StartCo() {
    if (BGMusicManager* music = BGMusicManager::Instance())
        music->PlayMusic(isSuccessful ? sfxFanfareSuccess : sfxFanfare, bgmAudio, 1, 0, 2);
    co_await WaitForSeconds{0.5f};
    ShowAnimation();
    if (isSuccessful) {
        if (confetti) confetti->Show();
        PlaySfx(sfxConfetti1);
    }
    co_await WaitForSeconds{0.7f};
    HeadingPop(isSuccessful ? resultTitleSuccess.get() : resultTitle.get());
    Trace::Event("results").Str("kind", "realityrun").Int("stage", stageIndex).Bool("successful", isSuccessful)
        .Str("cause", TextOf(certificate.textDeathBy)).Str("place", TextOf(certificate.textDeathLocation));
    if (isSuccessful) {
        co_await WaitForSeconds{0.3f};
        if (confetti) confetti->Burst();
        PlaySfx(sfxConfetti2);
        co_await WaitForSeconds{1};
    }
    co_await StampIn();
    co_await Ready();
}

void SceneEndingEnding::Fields(Archive& a) {
    SceneEnding::Fields(a);
    a("confetti", confetti);
    certificate.Fields(a);
}

// A reality run is sent on to its own results scene. The return leaves the certificate unfilled,
// which is harmless because Start then begins no sequence.
void SceneEndingEnding::Awake() {
    SceneEnding::Awake();
    if (Globals::isRealityRunMode()) {
        forwarded = true;
        Globals::nextSceneName = "SceneEndingRealityRun";
        Globals::lastFaderColor = Color::black();
        LoadThroughBlank();
        return;
    }
    QAVDataManager* data = QAVDataManager::Instance();
    isSuccessful = !Globals::realityRun_obstacle;
    // Without a data manager both entries are null and the certificate reads N/A.
    certificate.Fill(data ? data->obstacleCompleted.get() : nullptr, data ? data->levelCompleted.get() : nullptr);
    nextSceneFaderColor = Color::black();
}

void SceneEndingEnding::Start() {
    SceneEnding::Start();
    UpdateDataBase();
    CheckAchievements();
    Save();
    // The progress steps above also run for a forwarded scene; only the presentation is skipped.
    if (forwarded) return;
    StartCoroutine("StartCo", StartCo());
}

void SceneEndingEnding::UpdateDataBase() { SceneEnding::UpdateDataBase(); }
void SceneEndingEnding::CheckAchievements() { SceneEnding::CheckAchievements(); }
void SceneEndingEnding::Update() { SceneEnding::Update(); }

// Follows the same order as the other results, with the certificate in place of counters and
// badges, and ends by giving the player the stamp.
Routine SceneEndingEnding::StartCo() {
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(sfxFanfare, bgmAudio, 1, 0, 2);
    co_await WaitForSeconds{0.5f};
    ShowAnimation();
    if (isSuccessful) {
        if (confetti) confetti->Show();
        PlaySfx(sfxConfetti1);
    }
    co_await WaitForSeconds{0.7f};
    HeadingPop(resultTitle.get());
    Trace::Event("results").Str("kind", "ending").Int("stage", stageIndex)
        .Str("cause", TextOf(certificate.textDeathBy)).Str("place", TextOf(certificate.textDeathLocation));
    co_await WaitForSeconds{0.3f};
    if (confetti) confetti->Burst();
    PlaySfx(sfxConfetti2);
    co_await WaitForSeconds{1};
    co_await StampIn();
    co_await Ready();
}
