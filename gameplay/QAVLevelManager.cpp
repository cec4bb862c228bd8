/*
 * Runs one level from loading to leaving. Awake finds the scene's parts and builds what Start will
 * place; Start picks the checkpoints for the run's mode, registers the respawn listeners with them
 * and spawns the player. A death goes through KillPlayer, whose report decides between a restart,
 * the death screen and the end of the run, and Restart undoes what the death set up. Leaving sets
 * isLevelTransition, fades for a given time and then sends a scene request. The current checkpoint
 * index, the death report and the memento countdown are the state these paths share.
 */
#include "gameplay/QAVLevelManager.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "edition/GameCesData.hpp"
#include "edition/GameTipsStop.hpp"
#include "gameplay/AmbienceRotator.hpp"
#include "gameplay/BGMusicManager.hpp"
#include "gameplay/Level.hpp"
#include "gameplay/LevelGrowls.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVCheckPoint.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVInputManager.hpp"
#include "gameplay/QAVPlayerBounds.hpp"
#include "gameplay/SceneRequest.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "gameplay/VovivDeadBody.hpp"
#include "gameplay/VovivDeadHead.hpp"
#include "hazards/AnimationOnce.hpp"
#include "hazards/Memento.hpp"
#include "hazards/Obstacle.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"
#include "platform/core/Transform.hpp"
#include "platform/input/Input.hpp"
#include "platform/kit/FollowCamera.hpp"
#include "platform/kit/GameManagerBase.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/tween/NamedTween.hpp"
#include "state/GameConfig.hpp"
#include "state/Globals.hpp"
#include "state/ItemData.hpp"
#include "state/ObstacleData.hpp"
#include "state/QAVDataManager.hpp"
#include "state/RunBook.hpp"
#include "state/StageData.hpp"
#include "state/SharedEffectLibrary.hpp"
#include "story/CharacterBubbleNarrative.hpp"

REGISTER_COMPONENT(QAVLevelManager);

namespace {
void PlaySfx(std::string_view name) { SoundManager::Instance()->Play(name); }

// A push of 5 to 15 sideways, either way, and 10 up.
Vector2 RandomDeathImpulse() {
    // Size and side are drawn separately, so the push is never close to vertical: a draw of 7 with
    // the left side gives (-7, 10).
    float r = Random::Range(5.f, 15.f);
    float s = Random::value() < 0.5f ? 1.f : -1.f;
    return {s * r, 10};
}

Vector2 XY(Vector3 v) { return {v.x, v.y}; }

// Switched on as authored, also while its scene is still being switched on (the manager's own
// children come on after it).
bool AuthoredOn(GameObject* g) {
    // Each object's own flag is read up to the root; one ancestor that is off or being destroyed
    // is enough to fail.
    for (Transform* t = &g->transform(); t; t = t->parent())
        if (!t->gameObject()->activeSelf() || t->gameObject()->isDestroyPending()) return false;
    return true;
}

// An object by path "Root/Child" that is on as authored.
GameObject* FindAuthored(std::string_view path) {
    // For "Canvas/GameTips" the slash is at 6: the root must be named "Canvas" and "GameTips" is
    // looked up below it. Without a slash the whole path is the root's name.
    size_t slash = path.find('/');
    for (auto& root : Engine::Get().Roots()) {
        if (root->isDestroyPending() || !root->activeSelf() || root->name != path.substr(0, slash)) continue;
        if (slash == std::string_view::npos) return root.get();
        Transform* t = root->transform().Find(path.substr(slash + 1));
        // A match that is missing or off does not end the search, since a later root may have the
        // same name.
        if (t && AuthoredOn(t->gameObject())) return t->gameObject();
    }
    return nullptr;
}
}  // namespace

namespace {
// Every component of an active object that listens for respawns, in scene order.
std::vector<IRespawnListener*> ActiveRespawnListeners() {
    std::vector<IRespawnListener*> listeners;
    Engine::Get().ForEachObject(
        [&](GameObject* g) {
            if (g->isDestroyPending() || !g->activeInHierarchy()) return;
            // One object can add several listeners, one for each component that implements the
            // interface.
            for (auto& c : g->components())
                if (auto* l = dynamic_cast<IRespawnListener*>(c.get())) listeners.push_back(l);
        },
        false);
    return listeners;
}
}  // namespace

void QAVLevelManager::Fields(Archive& a) {
    LevelManager::Fields(a);
    a("levelBounds", levelBounds)("characterDialogueTemplate", characterDialogueTemplate)(
        "deadHeadTemplate", deadHeadTemplate)("deadBodyTemplate", deadBodyTemplate)(
        "isGiveForceToDeadHead", isGiveForceToDeadHead)("isGiveForceToDeadBody", isGiveForceToDeadBody)(
        "QAVCheckpoints", QAVCheckpoints);
}

// --- level start ---

void QAVLevelManager::Awake() {
    // The run's kit game manager is the game's own; make sure it exists before the player is set.
    QAVGameManager::InstanceQAV();
    // The base call comes before the lines below that read _player.
    LevelManager::Awake();
    Globals::ZhonDian = false;
    _instanceQAV = this;
    scene = SceneManager::ActiveSceneName();

    FindSceneParts();

    level = gameObject()->GetComponent<Level>();
    // Null when the player is of another class. Code that needs the game's own character tests
    // `player`; the rest goes on with the kit's _player.
    player = dynamic_cast<VovivCharacter*>(_player.get());

    if (deadBodyTemplate)
        if (GameObject* go = ObjectPool::Spawn(deadBodyTemplate, Vector3{-100, -100, 0}))
            deadBody = go->GetComponent<VovivDeadBody>();
    if (deadHeadTemplate)
        if (GameObject* go = ObjectPool::Spawn(deadHeadTemplate, Vector3{-100, -100, 0}))
            deadHead = go->GetComponent<VovivDeadHead>();
    // Both parts are spawned once, far from the level, and kept switched off; each death moves and
    // shows the same two instead of making new ones.
    if (deadBody) deadBody->SetActive(false);
    if (deadHead) deadHead->SetActive(false);

    gaChenckPonts = Resources::Load("QAV/QAVCheckPoint");
    Globals::levelBounds = levelBounds.get();
    isFirstFrameAfterPaused = false;
    PrepareFirstFrame();
}

void QAVLevelManager::PrepareFirstFrame() {
    // What Start instantiates is built now, while the level loads: Start only places it.
    if (characterDialogueTemplate) {
        std::vector<Template> named;  // the marks the dialogue spawns at its creation
        {
            TemplateRecorder recorder;
            PrepareInstance(characterDialogueTemplate);
            // The list is copied out before the recorder goes at the end of the block; the marks
            // themselves are prepared after that, outside its reach.
            named = recorder.loaded;
        }
        for (const Template& t : named) PrepareInstance(t);
    }
    if (SharedEffectLibrary* effects = SharedEffectLibrary::InstanceIfAny())
        if (effects->characterBubbleNarrative && _player) PrepareInstance(effects->characterBubbleNarrative);
    // A level run on its own makes the edition's panel on the run's first question.
    if (!FindObjectOfType<GameCesData>(true)) PrepareInstance(Template::Load(GameCesData::kPanelTemplate));
}

// Runs in Awake and again in Start. Each part is searched for only while its reference is empty,
// so an authored reference wins and the second run fills just what the first one missed.
void QAVLevelManager::FindSceneParts() {
    if (!gametis) {
        GameObject* tips = FindAuthored("Canvas/GameTips");
        if (!tips) tips = FindAuthored("Canvas-Dpad/GameTips");
        if (tips) gametis = tips->GetComponent<GameTipsStop>();
    }
    if (!CheckPointsTr)
        if (GameObject* go = FindAuthored("LevelManagers/CheckPoints")) CheckPointsTr = &go->transform();
    if (!levelBounds) {
        Engine::Get().ForEachObject([&](GameObject* g) {
            // The walk visits the remaining objects even after a hit, so the first test keeps the
            // first box found. A tagged object without a LevelLimitsBox leaves the search open.
            if (!levelBounds && g->tag == "LevelBounds" && AuthoredOn(g)) levelBounds = g->GetComponent<LevelLimitsBox>();
        });
    }
}

void QAVLevelManager::Start() {
    // Objects of the scene that came after the manager were not there at its creation.
    FindSceneParts();
    // Awake may have published an empty reference if the box came later; a value already there is
    // kept.
    if (!Globals::levelBounds) Globals::levelBounds = levelBounds.get();
    GameConfig::Instance()->Init();

    QAVDataManager* data = QAVDataManager::Instance();
    if (level && level->levelData)
        if (auto stage = data->GetStage(level->levelData.get())) {
            auto& stages = data->stages;
            auto& levels = stage->levels;
            // The distance from the start of the list is the index, so the third stage gives 2.
            // Without level data or a stage that holds it, both indexes keep their former values.
            Globals::currentStageIndex = int(std::find(stages.begin(), stages.end(), stage) - stages.begin());
            Globals::currentLevelIndex =
                int(std::find(levels.begin(), levels.end(), level->levelData) - levels.begin());
        }
    Globals::StartLevel();

    const Template& bubble = SharedEffectLibrary::Instance()->characterBubbleNarrative;
    if (bubble && _player)
        if (GameObject* go = ObjectPool::Spawn(bubble, &_player->transform())) {
            // The bubble grows with the player: a player scale of 0.75 gives 1.2, and 1.5 gives
            // 2.4.
            float s = _player->transform().localScale.x / 0.75f * 1.2f;
            go->transform().localScale = Vector3{s, s, s};
            bubbleNarrative = go->GetComponent<CharacterBubbleNarrative>();
            if (bubbleNarrative) bubbleNarrative->setGameSet(Globals::isNarrativeModeRun());
        }

    _checkpoints.clear();
    for (size_t i = 0; i < QAVCheckpoints.size(); ++i) {
        QAVCheckPoint* cp = QAVCheckpoints[i].get();
        if (!cp) continue;
        // For the list Normal, Ez, Normal a reality run keeps one checkpoint, a goldfish run three
        // and any other run two. The reality test uses the slot in the authored list, so an empty
        // first slot leaves such a run with none.
        bool keep = Globals::isRealityRunMode() ? i == 0
                                                : Globals::isGoldfishModeRun() || cp->kind == QAVCheckPoint::Kind::Normal;
        if (keep)
            _checkpoints.push_back(Ref<CheckPointBase>(cp));
        else
            cp->gameObject()->SetActive(false);
    }
    // The downcast holds because the loop above puts only QAVCheckPoint objects in the list.
    // Dropped checkpoints get no subscription.
    for (auto& cp : _checkpoints)
        static_cast<QAVCheckPoint*>(cp.get())->PlayerHit.Add({this, &QAVLevelManager::Checkpoint_PlayerHit});

    // Gathered after the dropped checkpoints are switched off, so listeners on those are left out,
    // like those on any object that is off at this moment.
    std::vector<IRespawnListener*> listeners = ActiveRespawnListeners();
    // Every listener goes to every kept checkpoint, because a respawn notifies only the list of
    // the checkpoint it happens at. The listeners' order here is the order in which they will
    // reset.
    for (IRespawnListener* l : listeners)
        for (auto it = _checkpoints.rbegin(); it != _checkpoints.rend(); ++it)
            if (*it) (*it)->AssignObjectToCheckPoint(l);

    _savedPoints = GameManagerBase::Instance()->Points;
    // -1 stands for no checkpoint; a first one added later gets index 0, which is greater and so
    // still counts as progress.
    _currentCheckPointIndex = _checkpoints.empty() ? -1 : 0;
    _started = Clock::now();

    _cameraController = FindObjectOfType<FollowCamera>();
    cameraQAV = FindObjectOfType<QAVCameraController>();
    gameManagerQAV = QAVGameManager::InstanceQAV();
    // The time scale is global, so a slowed or paused level before this one would otherwise pass
    // its scale on.
    if (gameManagerQAV) gameManagerQAV->ResetTimeScale();

    if (_player) {
        if (deadBody) deadBody->transform().localScale = _player->transform().localScale;
        if (deadHead) deadHead->transform().localScale = _player->transform().localScale;
    }
    if (characterDialogueTemplate) ObjectPool::Spawn(characterDialogueTemplate, Vector3{});
    if (deadBody) deadBody->SetActive(false);
    if (deadHead) deadHead->SetActive(false);

    if (_currentCheckPointIndex != -1) {
        Trace::Event("spawn").Int("checkpoint", _currentCheckPointIndex);
        // The level starts through the same call as a restart, so the listeners are notified here
        // too; they must be registered by now.
        currentCheckPointBase()->SpawnPlayer(_player.get());
    }
    // Cleared last, since the game manager refuses to pause while it is set.
    isLevelTransition = false;
}

// --- checkpoints ---

QAVCheckPoint* QAVLevelManager::currentCheckPoint() const {
    return dynamic_cast<QAVCheckPoint*>(currentCheckPointBase());
}

void QAVLevelManager::Checkpoint_PlayerHit(QAVCheckPoint* checkpoint) {
    int index = checkPointIndexOf(checkpoint);
    // Progress only goes forward: with checkpoint 3 current, touching 1 or 3 again does nothing. A
    // negative index means the checkpoint is not in the list, such as one dropped for this mode.
    if (index < 0 || index <= _currentCheckPointIndex) return;
    _currentCheckPointIndex = index;
    Trace::Event("checkpoint").Int("index", index);
    PlaySfx("sfx_checkpoint");
    // The index has already moved, so a missing character costs only the visual effect.
    if (!player) return;
    if (checkpoint->kind == QAVCheckPoint::Kind::Normal) {
        if (player->checkpointEffect) player->checkpointEffect->Play();
    } else if (player->checkpointGoldfishEffect) {
        player->checkpointGoldfishEffect->Play();
    }
}

// Sound and effect only; the current checkpoint does not change.
void QAVLevelManager::CheckPointGodlfishBossHit(bool withSound) {
    if (withSound) PlaySfx("sfx_checkpoint");
    if (player && player->checkpointGoldfishBossEffect) player->checkpointGoldfishBossEffect->Play();
}

// Makes a checkpoint where the player stands. It is moved there before AddCheckPoints, which can
// make it the current respawn point at once.
void QAVLevelManager::addResTran() {
    CharacterBehaviour* current = GameManagerBase::Instance()->Player.get();
    if (!current || !CheckPointsTr || !gaChenckPonts) return;
    GameObject* go = Instantiate(gaChenckPonts, CheckPointsTr.get());
    if (!go) return;
    go->transform().SetPosition(current->transform().position());
    if (auto* cp = go->GetComponent<QAVCheckPoint>()) AddCheckPoints(cp);
}

void QAVLevelManager::AddCheckPoints(CheckPointBase* chek) {
    auto* cp = dynamic_cast<QAVCheckPoint*>(chek);
    if (!cp) return;
    // The base call must come first, because the hit looks the checkpoint up in the list. The hit
    // is called directly and not through the PlayerHit event, to which nothing here subscribes.
    LevelManager::AddCheckPoints(cp);
    Checkpoint_PlayerHit(cp);
    AddChekNum(cp);
}

// A checkpoint made during play missed the registration in Start. Without this a respawn there
// would move the player but notify no listener; it gets those that are active now.
void QAVLevelManager::AddChekNum(CheckPointBase* checkpoint) {
    std::vector<IRespawnListener*> listeners = ActiveRespawnListeners();
    for (IRespawnListener* l : listeners) checkpoint->AssignObjectToCheckPoint(l);
}

void QAVLevelManager::ChangePlayer(const Template& PlayerTemplate, bool) {
    if (!PlayerTemplate) return;
    // With no player to replace, the new one starts at the origin without rotation.
    Vector3 position;
    Vector3 euler;
    if (_player) {
        position = _player->transform().position();
        euler = _player->transform().eulerAngles();
        // The old player is only switched off, not destroyed, before his successor appears in the
        // same place.
        _player->gameObject()->SetActive(false);
    }
    GameObject* go = Instantiate(PlayerTemplate, position, euler);
    auto* character = go ? go->GetComponent<VovivCharacter>() : nullptr;
    if (!character) {
        Debug::LogError("ChangePlayer: the template " + PlayerTemplate.path() + " holds no VovivCharacter");
        return;
    }
    // Every holder of the player is pointed at the new one. The game manager must get him before
    // the input manager is updated, since UpdatePlayer reads him from there.
    _player = character;
    player = character;
    if (auto* bounds = go->GetComponent<QAVPlayerBounds>()) bounds->ChangeLevelBounds(levelBounds.get());
    GameManagerBase::Instance()->Player = _player;
    if (cameraQAV) cameraQAV->UpdateTarget();
    if (auto* input = FindObjectOfType<QAVInputManager>(true)) input->UpdatePlayer();
}

// --- each frame ---

void QAVLevelManager::OnApplicationPause(bool paused) {
    if (!paused) isFirstFrameAfterPaused = true;
}

void QAVLevelManager::Update() {
    const bool cinematic = cameraQAV && cameraQAV->isCinematicMode;
    // The first frame after the application returns is not counted, as its step may span the time
    // away. The half-second limit drops other long stalls: a step of 0.02 is added, one of 0.8 is
    // not.
    if (isFirstFrameAfterPaused) {
        isFirstFrameAfterPaused = false;
    } else if (Time::unscaledDeltaTime() < 0.5f) {
        // Unscaled time keeps the played time honest through slow motion and pauses. The run's
        // clock uses the same step but stands still in cinematic mode.
        const float dt = Time::unscaledDeltaTime();
        QAVDataManager* data = QAVDataManager::Instance();
        data->SetTimePlayed(data->timePlayed() + dt);
        if (!cinematic) {
            Globals::CountTime(dt);
        }
    }

    if (mementoProcessing && !(player && player->isKilled()) && !cinematic) {
        // Game time, unlike the clocks above: at a time scale of 0 the countdown holds, and at 0.5
        // it runs at half speed.
        timerMemento -= Time::deltaTime();
        if (timerMemento > 0) {
            LevelGrowls::Get().MementoTimer(timerMemento, MEMENTO_TIMER);
        } else {
            if (auto record = mementoProcessing->memento) {
                record->isUnlocked = true;
                Globals::lastMementoObtained = record;
                Trace::Event("memento").Str("id", record->id).Str("state", "obtained");
            }
            PlaySfx("sfx_memento_success");
            // Clearing the reference ends the countdown, so the success is reported once.
            mementoProcessing = nullptr;
            if (audioMemento) audioMemento->Stop();
            LevelGrowls::Get().MementoObtained();
        }
    }

    // Level keys do nothing behind the pause screen (R would run the clock there).
    if (GameManagerBase* game = GameManagerBase::Instance(); game && game->Paused) return;
    if (Input::GetKeyDown(KeyCode::T)) addResTran();
    if (Input::GetKey(KeyCode::R)) Time::SetTimeScale(Time::timeScale() == 1.f ? 10.f : 1.f);
}

// --- mementos and memos ---

void QAVLevelManager::MementoObtained(Memento* memento) {
    if (!memento) return;
    // A second pick-up during a countdown replaces the first, whose tick would go on looping.
    if (mementoProcessing && mementoProcessing.get() != memento) TraceMementoCancelled();
    // The old tick is stopped before its handle is overwritten below; afterwards nothing here
    // could reach it.
    if (audioMemento) audioMemento->Stop();
    PlaySfx("sfx_memento_get");
    audioMemento = SoundManager::Instance()->Play("sfx_memento_tick", true, 0, SoundManager::kDefault,
                                                  SoundManager::kDefault, gameObject());
    // Picking up the memento already counting down starts the full time again, without a cancelled
    // event.
    mementoProcessing = memento;
    timerMemento = MEMENTO_TIMER;
    LevelGrowls::Get().Memento(memento->memento);
}

// Must run while mementoProcessing still points to the old memento; one without a record is traced
// with an empty id.
void QAVLevelManager::TraceMementoCancelled() {
    auto record = mementoProcessing ? mementoProcessing->memento : nullptr;
    Trace::Event("memento").Str("id", record ? record->id : std::string()).Str("state", "cancelled");
}

void QAVLevelManager::CancelMemento() {
    // With no countdown running neither the trace nor the growl is touched, so a death and the
    // restart after it can both call this and only the first reports a cancellation.
    if (mementoProcessing) {
        TraceMementoCancelled();
        LevelGrowls::Get().HideMemento();
    }
    mementoProcessing = nullptr;
    timerMemento = 0;
    if (audioMemento) audioMemento->Stop();
}

void QAVLevelManager::CollectMemo(const std::string& id, bool withGrowl) {
    QAVDataManager* data = QAVDataManager::Instance();
    auto memo = data->GetMemo(id);
    // An unknown id and a memo already unlocked both end here, so the growl appears only on the
    // first collection.
    if (!memo || memo->isUnlocked) return;
    data->UnlockMemo(id);
    if (withGrowl) LevelGrowls::Get().Memo(memo);
}

// --- death and restart ---

// The report of a death on `obstacle` (none: a restart with no death before it).
DeathReport QAVLevelManager::ReportOf(Obstacle* obstacle) const {
    // Fields not assigned below keep their defaults, among them `counted` and `outcome`, which
    // KillPlayer reads later.
    DeathReport death;
    if (obstacle) {
        death.obstacle = obstacle->gameObject()->name;
        death.obstacleRecord = obstacle->obstacleData;
        death.obstacleCounts = obstacle->isObstacleStatCounted;
    }
    death.level = level ? level->levelData : nullptr;
    death.scene = scene;
    if (player) death.position = player->transform().position();
    death.narrative = Globals::isNarrativeModeRun();
    death.realityRun = Globals::isRealityRunMode();
    return death;
}

// The dead head and body where the boy fell, pushed when the level asks for it.
void QAVLevelManager::LayTheBody() {
    if (deadHead) {
        // Without a head marker the head starts at the character's own position.
        Vector3 at = player->HeadPosition ? player->HeadPosition->position() : player->transform().position();
        deadHead->transform().SetPosition(at);
        deadHead->SetActive(true);
    }
    if (deadBody) {
        // Only the sign of the player's scale is taken, so the body faces his way at full size:
        // -0.75 gives -1, and so does 0.
        float side = player->transform().localScale.x <= 0 ? -1.f : 1.f;
        deadBody->transform().localScale = Vector3{side, 1, 1};
        deadBody->transform().SetPosition(player->transform().position());
        deadBody->SetActive(true);
    }
    if (isGiveForceToDeadHead && deadHead && deadHead->body) {
        Vector3 at = player->HeadPosition ? player->HeadPosition->position() : player->transform().position();
        // The push lands up to 0.3 away from the head's centre, so it can also set it spinning. It
        // comes after the head is placed and switched on, as the point is given in world space.
        Vector2 point = XY(at) + Random::insideUnitCircle() * 0.3f;
        deadHead->body->AddForceAtPosition(RandomDeathImpulse(), point, ForceMode2D::Impulse);
    }
    if (isGiveForceToDeadBody && deadBody && deadBody->body) {
        // The same for the body, with a narrower spread of 0.1.
        Vector2 point = XY(player->transform().position()) + Random::insideUnitCircle() * 0.1f;
        deadBody->body->AddForceAtPosition(RandomDeathImpulse(), point, ForceMode2D::Impulse);
    }
}

void QAVLevelManager::KillPlayer(Obstacle* obstacle) {
    Debug::Log("siwang");
    // Further hits while the player lies dead stop here, or each would send its own report and
    // start its own restart.
    if (!player || player->isKilled()) return;
    player->Kill();
    // The camera stays at the place of death; Restart lets it follow again.
    if (_cameraController) _cameraController->FollowsPlayer = false;
    if (gameManagerQAV) gameManagerQAV->SetTimeScale(0.5f);
    if (level) level->KillPlayer();
    if (cameraQAV) cameraQAV->Shake(Vector3{0.03f, 0.4f, 1});

    // Kept as a member because the later steps, up to the respawn, are sent with the same report.
    death_ = ReportOf(obstacle);
    // A narrative run leaves no body behind.
    if (!death_.narrative) LayTheBody();
    // Must be sent before the trace and the switch below, which read `counted` and `outcome` from
    // the report.
    death_.Send(DeathReport::Step::Died);
    {
        auto ev = Trace::Event("death");
        ev.Str("obstacle", death_.obstacle);
        if (death_.obstacleRecord)
            ev.Str("record", death_.obstacleRecord->id);
        else
            ev.Null("record");
        ev.Bool("counted", death_.counted)
            .Int("lives", Globals::gameNumDeaths)
            .Int("levelDeaths", Globals::levelNumDeaths);
    }

    CancelMemento();

    // The narrative and default cases lead to Restart, the first after a short fade. A reality run
    // goes on to its ending scene, and the death screen case starts no restart from here.
    switch (death_.outcome) {
    case DeathReport::Outcome::RealityRunEnds:
        RealityRunKilled(obstacle);
        break;
    case DeathReport::Outcome::NarrativeRestart:
        NarrativeRunKilled();
        break;
    case DeathReport::Outcome::DeathScreen:
        death_.Send(DeathReport::Step::NoLivesLeft);
        break;
    default:
        Invoke("Restart", 1);
        break;
    }
}

void QAVLevelManager::Restart() {
    // The scene and the level hold for any restart, also one with no death before it.
    death_.scene = scene;
    death_.level = level ? level->levelData : nullptr;
    // The steps frame the respawn: Restarting goes out before the player is moved, Respawned once
    // he stands at the checkpoint and the listeners have been called.
    death_.Send(DeathReport::Step::Restarting);
    CancelMemento();
    if (_cameraController) _cameraController->FollowsPlayer = true;
    // Without a checkpoint the player stays where he is, but the rest of the restart still runs.
    if (CheckPointBase* cp = currentCheckPointBase()) {
        Debug::Log(cp->gameObject()->name);
        Trace::Event("respawn").Int("checkpoint", _currentCheckPointIndex);
        cp->SpawnPlayer(_player.get());
    }
    death_.Send(DeathReport::Step::Respawned);
    // Takes back the half speed KillPlayer set, then hides the dead parts for the next death to
    // use again.
    if (gameManagerQAV) gameManagerQAV->ResetTimeScale();
    if (deadHead) deadHead->SetActive(false);
    if (deadBody) deadBody->SetActive(false);
    _started = Clock::now();
}

void QAVLevelManager::NarrativeRunKilled() { StartCoroutine("NarrativeRunKilledCo", NarrativeRunKilledCo()); }

Routine QAVLevelManager::NarrativeRunKilledCo() {
    // The fade takes 0.09 of the 0.1 second wait, so the bubble is invisible before the respawn
    // moves the player.
    if (bubbleNarrative) NamedTween::FadeTo(bubbleNarrative->gameObject(), {{"alpha", 0.f}, {"time", 0.09f}});
    co_await WaitForSeconds{0.1f};
    // Tested again because the bubble may have been destroyed during the wait.
    if (bubbleNarrative) NamedTween::FadeTo(bubbleNarrative->gameObject(), {{"alpha", 1.f}, {"time", 0.1f}});
    Restart();
}

void QAVLevelManager::RealityRunKilled(Obstacle* obstacle) {
    DeathReport death = ReportOf(obstacle);
    death.Send(DeathReport::Step::RunEnds);
    StartCoroutine("RealityRunKilledCo", RealityRunKilledCo());
}

Routine QAVLevelManager::RealityRunKilledCo() {
    // Set before the first wait, so that the game cannot be paused during the whole ending.
    isLevelTransition = true;
    // Real time, because KillPlayer has left the game at half speed. The ending takes 2 seconds of
    // stillness plus 4 of fading, 6 in all.
    co_await WaitForSecondsRealtime{2};
    death_.Send(DeathReport::Step::RunEndFades);
    if (cameraQAV) cameraQAV->FinishLevel(4, Color::white());
    Globals::lastFaderColor = Color::white();
    if (level && level->isStopMusicOnDestroy) BGMusicManager::Instance()->StopMusic(4);
    if (level && level->ambienceRotator) level->ambienceRotator->Stop(4);
    // As long as the fades of camera, music and ambience above; a shorter wait would cut them off.
    co_await WaitForSecondsRealtime{4};
    SceneRequest{"SceneEndingRealityRun", "SceneLoadingBlank", Globals::lastFaderColor}.Send();
}

// --- leaving and finishing ---

void QAVLevelManager::AddLevelTotals() { RunBook::AddLevelTotals(level ? level->levelData.get() : nullptr); }

// The time and deaths spent here still go into the totals, but unlike FinishLevel nothing marks
// the level as beaten.
void QAVLevelManager::AbandonLevel() {
    if (gameManagerQAV) gameManagerQAV->FreezeCharacter();
    AddLevelTotals();
}

void QAVLevelManager::FinishLevel() {
    if (gameManagerQAV) gameManagerQAV->FreezeCharacter();
    AddLevelTotals();
    // Without level data the event is still written, with an empty id, but no result is stored.
    auto levelData = level ? level->levelData : nullptr;
    Trace::Event("level_finished")
        .Str("level", levelData ? levelData->id : std::string())
        .Num("time", Globals::levelTimer)
        .Int("deaths", Globals::levelNumDeaths);
    if (levelData)
        levelData->BeatTheLevel(Globals::levelTimer, Globals::levelNumDeaths, Globals::isGoldfishModeRun(),
                                Globals::isNarrativeModeRun());
}

// The common start of both ways out. It returns at once while the fades run, so the caller must
// wait for the same duration before it requests the next scene.
void QAVLevelManager::LeaveTheLevel(float duration, Color faderColor, bool stopMusic) {
    isLevelTransition = true;
    if (gameManagerQAV) gameManagerQAV->FreezeCharacter();
    if (_player) _player->Disable();
    if (cameraQAV) cameraQAV->FinishLevel(duration, faderColor);
    Globals::lastFaderColor = faderColor;
    if (stopMusic) BGMusicManager::Instance()->StopMusic(duration);
    if (level && level->ambienceRotator) level->ambienceRotator->Stop(duration);
}

// The name is taken by value: a reference could dangle while the coroutine waits, and the name may
// be replaced below.
Routine QAVLevelManager::GotoLevelCo(std::string levelName, float duration, bool levelInbetween, bool isForced,
                                     bool withBlankLoading, Color faderColor) {
    LeaveTheLevel(duration, faderColor, level && level->isStopMusicOnDestroy);
    // Real time, so the wait matches the fade whatever the time scale is.
    co_await WaitForSecondsRealtime{duration};
    // A speed run has an ending of its own; any other target is used as given.
    if (Globals::isSpeedRunMode() && levelName == "SceneEnding") levelName = "SceneEndingSpeedRun";
    // The first flag that is set wins: isForced beats both others, and withBlankLoading beats
    // levelInbetween. With none set the plain loading scene is used.
    std::string loading = isForced           ? std::string()
                          : withBlankLoading ? "SceneLoadingBlank"
                          : levelInbetween   ? "SceneLoadingLevel"
                                             : "SceneLoading";
    SceneRequest{levelName, loading, faderColor}.Send();
}

// The short forms only fill in defaults, here 0.75 seconds with the level loading screen, and pass
// through each other to the longest one, which starts the coroutine.
void QAVLevelManager::GotoLevel(const std::string& levelName) {
    isLevelTransition = true;
    GotoLevel(levelName, 0.75f, true, false);
}

void QAVLevelManager::GotoLevel(const std::string& levelName, float duration, bool levelInbetween, bool isForced) {
    GotoLevel(levelName, Color::white(), duration, levelInbetween, false, isForced);
}

void QAVLevelManager::GotoLevel(const std::string& levelName, Color faderColor, float duration, bool levelInbetween,
                                bool withBlankLoading, bool isForced) {
    // The coroutine takes these values in another order, with isForced before withBlankLoading and
    // the colour last. Two swapped flags would compile without a word.
    StartCoroutine("GotoLevelCo",
                   GotoLevelCo(levelName, duration, levelInbetween, isForced, withBlankLoading, faderColor));
}

void QAVLevelManager::GotoMap() { StartCoroutine("GotoMapCo", GotoMapCo()); }

Routine QAVLevelManager::GotoMapCo() {
    LeaveTheLevel(1, Color::black(), true);
    // Real time again: the level can be left from a pause, where a wait in game time would stand
    // still.
    co_await WaitForSecondsRealtime{1};
    if (gameManagerQAV) {
        // UnPause resumes sounds and music, so StopAll has to come after it or the level would be
        // heard again. The game manager lives on into the map, so the freeze is lifted here too.
        gameManagerQAV->UnPause();
        SoundManager::Instance()->StopAll();
        gameManagerQAV->UnFreezeCharacter();
    }
    SceneRequest{"SceneMap", "SceneLoadingBlank", Color::black()}.Send();
}

// --- bounds ---

void QAVLevelManager::ChangeLevelBounds(LevelLimitsBox* newLevelBound, float zoom) {
    // The current box must be refused, not just for speed: it would be switched on as the new one
    // and then off as the old one.
    if (!newLevelBound || newLevelBound == levelBounds.get()) return;
    newLevelBound->gameObject()->SetActive(true);
    if (cameraQAV) cameraQAV->ChangeLevelBounds(newLevelBound);
    if (player)
        if (auto* bounds = player->gameObject()->GetComponent<QAVPlayerBounds>())
            bounds->ChangeLevelBounds(newLevelBound);
    LevelLimitsBox* old = levelBounds.get();
    levelBounds = newLevelBound;
    if (old) old->gameObject()->SetActive(false);
    // A zoom of 0 means keep the present one. The comparison lets any other value through except
    // the smallest the type can hold.
    if (std::fabs(zoom) > std::numeric_limits<float>::denorm_min() && cameraQAV) {
        // Minimum and maximum are set to the same value, so the player's speed cannot widen the
        // view until they change again.
        cameraQAV->_Zoom = zoom;
        cameraQAV->MinimumZoom = zoom;
        cameraQAV->MaximumZoom = zoom;
    }
}

void QAVLevelManager::ChangeLevelBounds(LevelLimitsBox* newLevelBound, float zoom, float animationDuration) {
    if (!newLevelBound || newLevelBound == levelBounds.get()) return;
    StartCoroutine("ChangeLevelBoundsCo", ChangeLevelBoundsCo(newLevelBound, zoom, animationDuration));
}

// The new box comes as a Ref held by value, because the coroutine outlives the call that started
// it.
Routine QAVLevelManager::ChangeLevelBoundsCo(Ref<LevelLimitsBox> newLevelBound, float zoom, float animationDuration) {
    newLevelBound->gameObject()->SetActive(true);
    // The player's limits and levelBounds switch at once; only the camera takes the given time to
    // follow.
    if (player)
        if (auto* bounds = player->gameObject()->GetComponent<QAVPlayerBounds>())
            bounds->ChangeLevelBounds(newLevelBound.get());
    LevelLimitsBox* old = levelBounds.get();
    levelBounds = newLevelBound;
    if (old) old->gameObject()->SetActive(false);
    if (cameraQAV) cameraQAV->ChangeLevelBounds(newLevelBound.get(), zoom, animationDuration);
    // Nothing comes after the wait; it keeps the coroutine running as long as the camera's change
    // takes.
    co_await WaitForSeconds{animationDuration};
}
