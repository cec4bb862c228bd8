/*
 * Turns axis and dash input into the boy's motion and drives the death circle, the orbit and the
 * finish around him. Each frame, Steer makes a heading or a lane change from the input and
 * BeatClock pulses the circle. Each physics step, Step counts down the timers and, in free mode,
 * moves the player. The two share state: Steer sets currentAxisVector, charSpeed and dashTimer,
 * and Step eases them back. BuildPath needs the component that Awake adds, so it runs from Start.
 * DoFinishAnimation starts a long coroutine that Reset cancels by name.
 */
#include "stages/stage4/Level4.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "gameplay/VovivFloating.hpp"
#include "hazards/AnimationOnce.hpp"
#include "hazards/PointObstaclePath.hpp"
#include "gameplay/QAVFinishLevel.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/render/Animator.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"
#include "platform/input/Input.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/render/TrailRenderer.hpp"
#include "screens/QAVGUIManager.hpp"
#include "platform/tween/NamedTween.hpp"
#include "stages/set-pieces/SetPieces.hpp"
#include "stages/stage4/DeathCircle.hpp"
#include "stages/stage4/FeelingToken.hpp"
#include "stages/stage4/PathRun.hpp"
#include "state/Globals.hpp"
#include "state/MathUtil.hpp"

REGISTER_COMPONENT(Level4);

namespace {
constexpr float kMarginOfError = 0.1f;  // late-press window of a dash without direction
constexpr float kAxisDeadZone = 0.01f;

// Without a game manager movement is allowed, so the level can also run on its own.
bool CanMove() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    return !gm || gm->CanMove;
}
}  // namespace

void Level4::Fields(Archive& a) {
    Level::Fields(a);
    int snap = static_cast<int>(movementSnap);
    // This reference is handled by hand so that its resolver can turn down an orbit FeelingsFit
    // rejects; the callback's false reports the refusal.
    if (a.BeginField("feelings")) {
        std::string path;
        if (!a.reading() && feelings) path = a.PathOf(feelings->gameObject());
        a.Reference(path, [this](GameObject* g) {
            feelings = Ref<OrbittingFeelings>(g ? g->GetComponent<OrbittingFeelings>() : nullptr);
            if (!feelings) return false;
            std::string why;
            if (FeelingsFit(*feelings, why)) return true;
            Debug::LogError(gameObject()->name + " (" + std::string(ClassName()) + "): " + why);
            return false;
        });
        a.EndField();
    }
    a("tokens", tokens)("pinDrop", pinDrop)("charMaxSpeed", charMaxSpeed)(
        "charDashSpeed", charDashSpeed)("movementSnap", snap)("movementSnapOffset", movementSnapOffset)(
        "dashCooldown", dashCooldown)("levelBoundsLock", levelBoundsLock)("levelBounds", levelBounds)(
        "bgmPreClip", bgmPreClip)("bgmClip", bgmClip)("bgmPostClip", bgmPostClip)("sfxLevelEnd", sfxLevelEnd)(
        "sfxFeelingCoin", sfxFeelingCoin)("pathNodes", pathNodes)("pathBPM", pathBPM)("pathNumBeat", pathNumBeat)(
        "pathSpeed", pathSpeed)("deathCircle", deathCircle);
    // The mode is stored as an integer, and a value outside 0 to 2 falls back to None rather than
    // becoming an invalid enum.
    movementSnap = snap >= 0 && snap <= 2 ? static_cast<MovementSnap>(snap) : MovementSnap::None;
    // The path's steps are beats: without a tempo there is no path to build.
    if (a.reading() && !pathNodes.empty() && pathBPM <= 0) a.Fail("a path needs a positive \"pathBPM\"");
}

bool Level4::FeelingsFit(const OrbittingFeelings& orbit, std::string& why) const {
    if (orbit.feelingsAngularOffset.size() >= orbit.feelings.size()) return true;
    why = "the orbit's \"feelingsAngularOffset\" holds " + std::to_string(orbit.feelingsAngularOffset.size()) +
          " angles for " + std::to_string(orbit.feelings.size()) + " feelings";
    return false;
}

void Level4::Awake() {
    Level::Awake();
    // Added here because BuildPath, called from Start, returns false without it.
    pathPath = Ref<PointObstaclePath>(gameObject()->AddComponent<PointObstaclePath>());
}

void Level4::Start() {
    Level::Start();
    BuildPath();
    if (player) {
        voviv = Ref<VovivFloating>(player->gameObject()->GetComponentInChildren<VovivFloating>(true));
        playerTrail = Ref<TrailRenderer>(player->gameObject()->GetComponentInChildren<TrailRenderer>(true));
    }
}

bool Level4::BuildPath() {
    if (!pathPath) return false;
    // The origin is node 0, so node k is the point reached after k steps and n steps give n + 1
    // nodes.
    pathPath->nodes = {Vector2{0, 0}};
    if (pathBPM <= 0) {
        if (!pathNodes.empty()) Debug::LogError("Level4: the path's tempo must be positive");
        pathPath->UpdatePath();
        // A missing tempo only counts as a failure when there are steps to time; a level with no
        // path succeeds.
        return pathNodes.empty();
    }
    Vector2 node{0, 0};
    for (const Vector2& step : pathNodes) {
        const int code = static_cast<int>(std::floor(step.x));
        const int beats = static_cast<int>(std::floor(step.y));
        // Code 0 points up and each further code turns 45 degrees clockwise: 2 gives 0 degrees, to
        // the right, and 4 gives -90, straight down.
        const float angle = (90.f - 45.f * code) * Mathf::Deg2Rad;
        // Beats become seconds, then distance: 4 beats at 120 BPM last 2 seconds, which at a
        // pathSpeed of 10 is 20 units.
        const float length = pathSpeed * beats * 60.f / pathBPM;
        node += Vector2{std::cos(angle), std::sin(angle)} * length;
        pathPath->nodes.push_back(node);
    }
    pathPath->UpdatePath();
    return true;
}

void Level4::Reset() {
    Level::Reset();
    // A finish still waiting would otherwise go on to move the camera, drop the pin and unfreeze
    // the character in the restarted level.
    StopCoroutine("DoFinishAnimationCo");
    if (pinDrop) pinDrop->SetActive(false);
    for (auto& token : tokens)
        if (token) token->Reset();
    if (feelings) feelings->ToCutsceneMode();
    charSpeed = charMaxSpeed;
    speedVector = currentAxisVector = axisVector = Vector2{};
    dashTimer = 0;
    movementSnapLaneId = 0;
    // No beat has number -1, so beat 0 of the song already counts as a change and pulses the
    // circle.
    prevBeat = -1;
    isPlayerDead = false;
}

void Level4::KillPlayer() {
    Level::KillPlayer();
    if (BGMusicManager* music = BGMusicManager::Instance()) music->StopMusic(2);
    // A level without a circle (the feelings introduction) still dies soundly.
    if (deathCircle) {
        deathCircle->CloseEye();
        deathCircle->DisableDirection();
    }
    if (feelings) feelings->ToCutsceneMode();
}

void Level4::Update() {
    Level::Update();
    if (!(player && player->isKilled()) && CanMove())
        Steer(Input::GetKeyDown(KeyCode::LeftShift), Globals::isNarrativeModeRun(), Time::deltaTime(),
              Time::smoothDeltaTime());
    BGMusicManager* music = BGMusicManager::Instance();
    // The beat comes from the song's own position rather than summed frame times, so the pulse
    // cannot drift from the music. It keeps running when steering is blocked.
    if (music && music->music) BeatClock(music->music->time());
}

// Moves one lane in the direction of `axis`. Inside the dead zone, or at lane -2 or 2 of a
// narrative run when pushed outward, the lane stays the same and nothing else is touched, not even
// the cooldown. Steer compares the lane before and after to detect this.
void Level4::LaneStep(float axis, bool narrative) {
    int lane = movementSnapLaneId;
    if (axis > kAxisDeadZone)
        ++lane;
    else if (axis < -kAxisDeadZone)
        --lane;
    if (narrative) lane = std::clamp(lane, -2, 2);
    if (lane == movementSnapLaneId) return;
    if (voviv) {
        voviv->Dash(4, 0.03f);
        GameObject* puppet = voviv->gameObject();
        // The previous lane tween is stopped first so that two tweens never pull the puppet to
        // different lanes.
        NamedTween::Stop(puppet);
        // Horizontal lanes are 5 units apart in y plus the offset, vertical ones 6 apart in x:
        // lane 2 with an offset of 1 is y = 11, and vertical lane -1 is x = -6. The move lasts
        // exactly one cooldown.
        if (movementSnap == MovementSnap::Horizontal)
            NamedTween::MoveTo(puppet, {{"y", lane * 5.f + movementSnapOffset},
                                        {"time", dashCooldown},
                                        {"easetype", std::string("linear")}});
        else
            NamedTween::MoveTo(puppet,
                               {{"x", lane * 6.f}, {"time", dashCooldown}, {"easetype", std::string("linear")}});
        // Gives a full-speed kick toward the new lane, which Steer then damps. It must come before
        // movementSnapLaneId is updated, as the direction is found by comparing the two.
        if (movementSnap == MovementSnap::Vertical)
            speedX = lane > movementSnapLaneId ? voviv->maxSpeedX : -voviv->maxSpeedX;
    }
    if (deathCircle) deathCircle->Wink();
    movementSnapLaneId = lane;
    dashTimer = dashCooldown;
    dashTimerMarginOfError = 0;
}

void Level4::Steer(bool dashDown, bool narrative, float dt, float smoothDt) {
    const bool dash = dashDown || _isDash;
    if (movementSnap != MovementSnap::None) {
        const bool horizontal = movementSnap == MovementSnap::Horizontal;
        axisVector = horizontal ? Vector2{0, _axisVertical} : Vector2{_axisHorizontal, 0};
        const float axis = horizontal ? axisVector.y : axisVector.x;
        if (dashTimer <= 0 && dash) {
            const int before = movementSnapLaneId;
            LaneStep(axis, narrative);
            // The dash found no lane to move to, usually because no direction was held yet. This
            // opens a short window, counted down by Step, in which a direction alone completes the
            // dash.
            if (movementSnapLaneId == before) dashTimerMarginOfError = kMarginOfError;
        } else if (dashTimerMarginOfError > 0 && axisVector.magnitude() > kAxisDeadZone) {
            LaneStep(axis, narrative);
            dashTimerMarginOfError = 0;
        }
        if (horizontal) {
            if (voviv) voviv->speedX = voviv->maxSpeedX;
        } else {
            const float maxSpeedX = voviv ? voviv->maxSpeedX : 0.f;
            // Damps the kick from LaneStep frame by frame: with a maxSpeedX of 10 and a smoothed
            // frame of 0.02 s, the factor is 1 - 0.5 * 10 * 0.02 = 0.9.
            speedX *= 1.f - 0.5f * maxSpeedX * smoothDt;
            if (voviv) voviv->speedX = speedX;
        }
        return;
    }
    axisVector = Vector2{_axisHorizontal, _axisVertical};
    if (narrative) return;  // the circle's run carries the boy
    if (dashTimer <= 0 && dash) {
        charSpeed = charDashSpeed;
        if (voviv) voviv->Dash(4, 0.09f);
        // A dash with no direction held keeps the current heading, stretched to full length.
        currentAxisVector =
            axisVector.magnitude() > kAxisDeadZone ? axisVector.normalized() : currentAxisVector.normalized();
        dashTimer = dashCooldown;
    } else if (axisVector.magnitude() > kAxisDeadZone) {
        // While a dash is still fast, input only turns the heading and keeps its length. With the
        // default 21.6 the limit is 19.44, which Step's easing reaches after about 0.3 s.
        if (charSpeed > 0.9f * charDashSpeed) {
            currentAxisVector = axisVector.normalized() * currentAxisVector.magnitude();
        } else {
            // Outside a dash, input builds the heading up gradually, by 3 per second at full push.
            // The cap at length 1 keeps the speed from exceeding charSpeed.
            currentAxisVector += axisVector * 3.f * dt;
            if (currentAxisVector.magnitude() > 1) currentAxisVector = currentAxisVector.normalized();
        }
    }
}

void Level4::BeatClock(float musicTime) {
    if (!deathCircle || pathBPM <= 0) return;
    // At 120 BPM a beat lasts 0.5 s, so 3.2 s into the song is beat 6. The test below is for a
    // different number, not a larger one, so a song that starts over pulses again.
    const int beat = static_cast<int>(std::floor(musicTime / (60.f / pathBPM)));
    if (beat == prevBeat) return;
    deathCircle->Beat();
    prevBeat = beat;
}

void Level4::FixedUpdate() { Step(Time::fixedDeltaTime()); }

void Level4::Step(float dt) {
    // Both timers run in every mode and even after death, outside the movement check.
    if (dashTimerMarginOfError > 0) dashTimerMarginOfError -= dt;
    if (dashTimer > 0) dashTimer -= dt;
    if (player && !player->isKilled() && CanMove() && movementSnap == MovementSnap::None) {
        Transform& t = player->gameObject()->transform();
        // Read back from the transform each step, so that moves made elsewhere, such as
        // CarryBoyToward, are kept instead of overwritten.
        position = Vector2{t.position().x, t.position().y};
        speedVector = currentAxisVector * charSpeed;
        // Without input the heading fades by about 2% per 0.02 s step, so the boy glides to rest.
        // charSpeed likewise closes on charMaxSpeed after a dash: 21.6 becomes about 21.43 in one
        // step with the defaults.
        currentAxisVector = Vector2::Lerp(currentAxisVector, Vector2{}, dt * 0.983f);
        charSpeed = Mathf::Lerp(charSpeed, charMaxSpeed, dt * 0.9f);
        if (voviv) voviv->speedX = speedVector.x;
        position += speedVector * dt;
        if (levelManager && levelManager->levelBounds) {
            const Bounds box = levelManager->levelBounds->Box();
            position.x = std::clamp(position.x, box.min().x, box.max().x);
            position.y = std::clamp(position.y, box.min().y, box.max().y);
        }
        t.SetPosition(Vector3{position.x, position.y, 0});
    }
    // Keeps the orbit centred on the camera while preserving its own depth, whether or not the boy
    // is able to move.
    if (feelings && camera) {
        Transform& f = feelings->gameObject()->transform();
        const Vector3 c = camera->gameObject()->transform().position();
        f.SetPosition(Vector3{c.x, c.y, f.position().z});
    }
}

void Level4::DoFinishAnimation(Vector2 finishPosition) {
    StartCoroutine("DoFinishAnimationCo", DoFinishAnimationCo(finishPosition));
}

Routine Level4::DoFinishAnimationCo(Vector2 finishPosition) {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (feelings) feelings->ToCutsceneMode();
    if (gm) gm->FreezeCharacter();
    if (camera) camera->StartCinematicMode(1);
    if (player)
        NamedTween::MoveTo(player->gameObject(), {{"x", finishPosition.x}, {"y", finishPosition.y}, {"speed", 1.5f}});
    if (levelBoundsLock) {
        Transform& lock = levelBoundsLock->gameObject()->transform();
        // The box is placed before it becomes the level's bounds and before the camera is sent to
        // its position; both calls below rely on the new place.
        lock.SetPosition(Vector3{finishPosition.x + 15, finishPosition.y, lock.position().z});
        if (levelManager) levelManager->ChangeLevelBounds(levelBoundsLock.get(), 0);
        if (camera) camera->MoveTo(lock.position(), 5);
    }
    movementSnap = MovementSnap::None;
    Globals::ZhonDian = true;
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgmPostClip, 1, 2, 2);
    speedVector = currentAxisVector = axisVector = Vector2{};
    if (deathCircle) {
        deathCircle->CloseEye();
        deathCircle->DisableDirection();
        deathCircle->scaleChangeSpeed = 2.5f;
        // With the default maxHP of 100 this makes HP 1500, and zero decay keeps it from draining
        // during the finish.
        deathCircle->HP = deathCircle->maxHP * 15;
        deathCircle->decayHP = 0;
        if (deathCircle->eyeBall) deathCircle->eyeBall->Hide();
    }
    Trace::Event("level4_finish_step").Str("step", "carried");
    co_await WaitForSecondsRealtime{8};

    // The orbit comes round past the boy once more and slows to a stop at 76 degrees.
    if (feelings) {
        while (feelings && feelings->rotationAngle > 80) co_await WaitForFixedUpdate{};
        while (feelings && feelings->rotationAngle < 30) co_await WaitForFixedUpdate{};
        while (feelings && feelings->rotationAngle < 76) {
            // The speed loses 5% per physics step only while above 5, so it never brakes below
            // 4.75 and still reaches the stopping angle.
            if (std::fabs(feelings->angularSpeed) > 5) feelings->angularSpeed *= 0.95f;
            co_await WaitForFixedUpdate{};
        }
        if (feelings) feelings->StopOrbitting();
    }
    Trace::Event("level4_finish_step").Str("step", "stopped");
    co_await WaitForSeconds{2};

    if (feelings && !feelings->feelings.empty() && feelings->feelings[0] && feelings->feelings[0]->animator)
        feelings->feelings[0]->animator->SetBool("isAction", true);
    if (camera) camera->Shake(Vector3{0.01f, 10, 1});
    co_await WaitForSeconds{8.5f};

    if (pinDrop && player) {
        const Vector3 p = player->gameObject()->transform().position();
        // The pin is placed 30 units right and 25 above the boy while still hidden, then falls to
        // his height.
        pinDrop->transform().SetPosition(Vector3{p.x + 30, p.y + 25, p.z});
        NamedTween::MoveTo(pinDrop.get(), {{"y", p.y}, {"easetype", std::string("easeOutBounce")}, {"time", 1.f}});
        pinDrop->SetActive(true);
    }
    Trace::Event("level4_finish_step").Str("step", "pin");
    co_await WaitForSeconds{0.1f};

    if (camera) camera->Shake(Vector3{0.04f, 0.4f, 1});
    PlayLevelSFX(sfxFeelingCoin, 0);
    co_await WaitForSeconds{2.9f};

    // The manager is looked up again rather than kept from the start, since many seconds have
    // passed.
    if (QAVGameManager* after = QAVGameManager::InstanceQAV()) after->UnFreezeCharacter();
    isMovementSnapNoneDashEnabled = true;
    if (camera) camera->StopCinematicMode(true);
    Trace::Event("level4_finish_step").Str("step", "free");
}

void Level4::FinishGame() {
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->FreezeCharacter(true);
    if (SoundManager* sound = SoundManager::Instance()) sound->Play(sfxLevelEnd);
    if (levelEnd) levelEnd->GoToNextLevel();
}

void Level4::DoPlayerCheckpointEffect(bool isGoldfish) {
    // Reality runs show neither effect.
    if (Globals::isRealityRunMode() || !voviv) return;
    const Ref<AnimationOnce>& effect = isGoldfish ? voviv->checkPointEffectGoldfish : voviv->checkPointEffect;
    if (effect) effect->Play();
}

void Level4::EnterDeathCirclePhase() {
    if (feelings) feelings->ToGameMode();
    if (!tokens.empty() && tokens[0]) tokens[0]->Hide();
    if (deathCircle) {
        deathCircle->HP = deathCircle->maxHP;
        // Far below the default decay of 3, so HP drains slowly in this phase.
        deathCircle->decayHP = 0.2f;
        if (deathCircle->eyeBall) deathCircle->eyeBall->Show();
    }
    movementSnap = MovementSnap::None;
    if (Globals::isNarrativeModeRun()) isMovementSnapNoneDashEnabled = false;
}

float Level4::PlaceDeathCircleAt(int pathIndex, float total) {
    if (!pathPath || !deathCircle) return 0;
    const float distance = pathPath->distance;
    // The path length up to the node gives its share of the run: 25 of 100 units with a total of
    // 60 gives 15 seconds and fraction 0.25. An empty path or a total of zero puts the circle at
    // the end.
    const float t = distance > 0 ? path_run::LengthTo(pathPath->nodes, pathIndex) / distance * total : total;
    const Vector2 p = pathPath->GetPosition(total > 0 ? t / total : 1);
    deathCircle->ChangePosition(Vector3{p.x, p.y, 0});
    return t;
}

void Level4::OpenDeathCircleEyes() {
    if (!deathCircle) return;
    // Opens the flower-eyes only; the central eye is left as it is.
    for (auto& item : deathCircle->items)
        if (item) item->OpenEye();
}

void Level4::CarryBoyToward(Vector2 p, float dt) {
    if (!Globals::isNarrativeModeRun() || !player) return;
    Transform& pt = player->transform();
    // One call may cover charDashSpeed * dt, or 0.432 units at the default speed and 0.02 s. Depth
    // is kept.
    const Vector2 at = path_run::MoveTowards(Vector2(pt.position()), p, charDashSpeed * dt);
    pt.SetPosition(Vector3{at.x, at.y, pt.position().z});
}

AudioSource* Level4::MusicSource() {
    BGMusicManager* m = BGMusicManager::Instance();
    return m ? m->music.get() : nullptr;
}

void Level4::ShowHint(GUIControl::Kind kind) {
    if (QAVGUIManager* gui = QAVGUIManager::Instance(); gui && gui->GUIControl) gui->GUIControl->Show(kind);
}

void Level4::HideHint() {
    if (QAVGUIManager* gui = QAVGUIManager::Instance(); gui && gui->GUIControl) gui->GUIControl->Hide();
}

bool Level4::PassCheckPointTimes(const std::vector<float>& times, int& index, float t, const char* phase) {
    const int before = index;
    // The scan starts after the current index, so it never moves back, and one call can skip
    // several entries: with times 10, 20 and 30, index 0 and t = 35 give 2. The times must be
    // ascending, and a time exactly equal to t has not passed.
    for (int k = before + 1; k < static_cast<int>(times.size()); ++k)
        if (t > times[size_t(k)]) index = k;
    if (index == before) return false;
    Trace::Event("level4_checkpoint").Str("phase", phase).Int("index", index).Num("time", times[size_t(index)]);
    return true;
}

void Level4::MoveDeathCircle(Vector2 p, Vector2 q, int n, int& prevNode) {
    if (!deathCircle) return;
    // Enabled on each call because death and the finish both switch the heading off.
    deathCircle->EnableDirection();
    deathCircle->SetDirection(MathUtil::RotationToVector2(p, q));
    deathCircle->ChangePosition(Vector3{p.x, p.y, 0});
    if (n != prevNode) {
        prevNode = n;
        deathCircle->Wink();
    }
}
